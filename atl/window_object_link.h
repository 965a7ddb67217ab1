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

// The object behind the window: the one linked to it, or else the one whose
// window is being created on this thread, which is then linked to it and
// given the handle. Null when there is neither.
template <class T>
T* window_object(HWND hWnd) {
    if (auto* linked = static_cast<T*>(linked_window_object(hWnd)))
        return linked;
    auto* created = static_cast<T*>(take_object_being_created());
    if (created) {
        created->m_hWnd = hWnd;
        link_window_object(hWnd, created);
    }
    return created;
}
