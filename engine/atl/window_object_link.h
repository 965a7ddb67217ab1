#pragma once
// How a window finds the C++ object behind it: a window property, and a
// thread-local pointer to the object whose window is being created on this
// thread, taken by the window's first message.
#include <windows.h>

void link_window_object(HWND hWnd, void* object);
void unlink_window_object(HWND hWnd);
void* linked_window_object(HWND hWnd);

void set_object_being_created(void* object);
// Returns the pointer set on this thread and clears it.
void* take_object_being_created();
