#include "atl/atl_dialog.h"

#include "atl/atl_module.h"
#include "atl/window_object_link.h"

namespace {

// Messages whose answer a dialog procedure returns itself instead of
// through DWLP_MSGRESULT.
bool answered_directly(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

}  // namespace

INT_PTR CDialogImplBase::DoModalFromTemplate(int templateId, HWND parent, LPARAM initParam) {
    if (m_hWnd)
        return -1;
    set_object_being_created(this);
    const INT_PTR result =
        DialogBoxParamW(atl_resource_instance(), MAKEINTRESOURCEW(templateId), parent, GetDialogProc(), initParam);
    // A dialog that could not be made never sent a message to take the pointer.
    take_object_being_created();
    return result;
}

INT_PTR CALLBACK CDialogImplBase::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = window_object<CDialogImplBase>(hWnd);
    if (!self)
        return FALSE;
    LRESULT result = 0;
    const BOOL handled = self->ProcessWindowMessage(hWnd, message, wParam, lParam, result, 0);
    if (message == WM_NCDESTROY) {
        unlink_window_object(hWnd);
        self->m_hWnd = nullptr;
        self->OnFinalMessage(hWnd);
    }
    if (!handled)
        return FALSE;
    if (answered_directly(message))
        return result;
    SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, result);
    return TRUE;
}
