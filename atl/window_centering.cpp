#include "atl/window_centering.h"

namespace {

LONG centred_start(LONG size, LONG areaStart, LONG areaEnd) {
    return (areaStart + areaEnd) / 2 - size / 2;
}

LONG kept_inside(LONG start, LONG size, LONG areaStart, LONG areaEnd) {
    if (start + size > areaEnd)
        start = areaEnd - size;
    if (start < areaStart)
        start = areaStart;
    return start;
}

}  // namespace

POINT centered_position(const RECT& window, const RECT* center, const RECT& workArea) {
    const RECT& over = center ? *center : workArea;
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    POINT corner;
    corner.x = kept_inside(centred_start(width, over.left, over.right), width, workArea.left, workArea.right);
    corner.y = kept_inside(centred_start(height, over.top, over.bottom), height, workArea.top, workArea.bottom);
    return corner;
}
