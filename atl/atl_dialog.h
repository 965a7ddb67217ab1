#pragma once
// CAxDialogImpl: a modal dialog from a resource template whose messages go to
// a C++ object's message map. The object is linked to the dialog window at
// its first message (a thread-local "being created" pointer) and unlinked at
// WM_NCDESTROY, after which m_hWnd is null again.
#include "atl/atl_message_map.h"
#include "atl/atl_window.h"

class CDialogImplBase : public CWindow, public CMessageMap {
public:
    CDialogImplBase() = default;
    CDialogImplBase(const CDialogImplBase&) = delete;
    CDialogImplBase& operator=(const CDialogImplBase&) = delete;
    virtual ~CDialogImplBase() = default;

    virtual DLGPROC GetDialogProc() { return DialogProc; }
    // Called after the dialog's last message (WM_NCDESTROY), with m_hWnd null.
    virtual void OnFinalMessage(HWND) {}

    BOOL EndDialog(int result) { return ::EndDialog(m_hWnd, result); }

    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Runs the platform's modal loop on the template from the module's
    // resource instance; the dialog's result, or -1 when it cannot be made.
    INT_PTR DoModalFromTemplate(int templateId, HWND parent, LPARAM initParam);
};

template <class T>
class CAxDialogImpl : public CDialogImplBase {
public:
    INT_PTR DoModal(HWND parent = ::GetActiveWindow(), LPARAM initParam = 0) {
        return DoModalFromTemplate(T::IDD, parent, initParam);
    }
};
