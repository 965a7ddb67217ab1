#include "atl/window_object_link.h"

namespace {

const wchar_t window_object_property[] = L"atl_layer.window_object";
thread_local void* object_being_created = nullptr;

}  // namespace

void link_window_object(HWND hWnd, void* object) {
    SetPropW(hWnd, window_object_property, object);
}

void unlink_window_object(HWND hWnd) {
    RemovePropW(hWnd, window_object_property);
}

void* linked_window_object(HWND hWnd) {
    return GetPropW(hWnd, window_object_property);
}

void set_object_being_created(void* object) {
    object_being_created = object;
}

void* take_object_being_created() {
    void* object = object_being_created;
    object_being_created = nullptr;
    return object;
}
