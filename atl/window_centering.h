#pragma once
// Where CWindow::CenterWindow puts a window: plain geometry, no window calls.
#include <windows.h>

// The top-left corner for a window of the given rectangle, centred over
// `center` (or over the work area when `center` is null) and then moved as
// far as needed to lie inside the work area; a window larger than the work
// area keeps to its left and top edges.
POINT centered_position(const RECT& window, const RECT* center, const RECT& workArea);
