#include "atl/atl_window_impl.h"

#include <mutex>

#include "atl/atl_module.h"
#include "atl/window_object_link.h"

namespace {

const wchar_t default_window_class[] = L"atl_layer.window";

ATOM register_default_window_class() {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = CWindowImplBase::WindowProc;
    windowClass.hInstance = atl_module_instance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = default_window_class;
    return RegisterClassExW(&windowClass);
}

ATOM default_window_class_atom() {
    static const ATOM atom = register_default_window_class();
    return atom;
}

// rcDefault's right and bottom minus CW_USEDEFAULT give CW_USEDEFAULT again,
// as CreateWindowEx expects for a default size.
int extent(LONG from, LONG to) {
    return static_cast<int>(static_cast<unsigned long>(to) - static_cast<unsigned long>(from));
}

}  // namespace

CWindowImplBase::~CWindowImplBase() {
    if (!m_hWnd)
        return;
    // The window outlives the object: hand it back to its own procedure.
    unlink_window_object(m_hWnd);
    if (m_pfnSuperWindowProc != ::DefWindowProcW)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
}

BOOL CWindowImplBase::SubclassWindow(HWND hWnd) {
    if (m_hWnd || !::IsWindow(hWnd))
        return FALSE;
    link_window_object(hWnd, this);
    const auto previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetWindowProc())));
    if (!previous) {
        unlink_window_object(hWnd);
        return FALSE;
    }
    m_pfnSuperWindowProc = previous;
    m_hWnd = hWnd;
    return TRUE;
}

LRESULT CWindowImplBase::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(m_pfnSuperWindowProc, m_hWnd, message, wParam, lParam);
}

HWND CWindowImplBase::CreateInClass(HWND parent, _U_RECT rect, const wchar_t* name, DWORD style, DWORD exStyle) {
    if (m_hWnd)
        return nullptr;
    const ATOM windowClass = default_window_class_atom();
    if (!windowClass)
        return nullptr;
    const RECT& area = rect.m_lpRect ? *rect.m_lpRect : rcDefault;
    set_object_being_created(this);
    HWND hWnd = CreateWindowExW(exStyle, MAKEINTATOM(windowClass), name, style, area.left, area.top,
                                extent(area.left, area.right), extent(area.top, area.bottom), parent, nullptr,
                                atl_module_instance(), nullptr);
    // A failed creation may never have sent a message to take the pointer.
    take_object_being_created();
    return hWnd;
}

LRESULT CALLBACK CWindowImplBase::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = window_object<CWindowImplBase>(hWnd);
    if (!self)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    return self->Route(hWnd, message, wParam, lParam);
}

LRESULT CWindowImplBase::Route(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!ProcessWindowMessage(hWnd, message, wParam, lParam, result, 0))
        result = DefWindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        unlink_window_object(hWnd);
        if (m_pfnSuperWindowProc != ::DefWindowProcW)
            SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuperWindowProc));
        m_hWnd = nullptr;
        OnFinalMessage(hWnd);
    }
    return result;
}
