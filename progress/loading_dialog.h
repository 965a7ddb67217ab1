#pragma once
// CLoadingDlg: the modal progress popup with one status line drawn over the
// marquee bar. It runs on a dialog thread of its own; the worker that opened
// it changes its text and closes it (see loading_dialog_run.h). Neither the
// Escape key nor the system's close command ends it.
#include <string>

#include "atl/atl_dialog.h"
#include "progress/text_progress_bar.h"
#include "resources/resource.h"
#include "win/manual_reset_event.h"

// Ends the progress dialog; posted by the worker, wParam and lParam 0.
#define WM_CLOSE_LOADING_DLG (WM_USER + 102)

class CLoadingDlg : public CAxDialogImpl<CLoadingDlg> {
public:
    enum { IDD = IDD_LOADING_DLG };

    // firstText: narrow, in the ANSI code page. Creates the ready event
    // (unnamed, manual-reset, unsignalled); no window yet.
    explicit CLoadingDlg(const char* firstText);
    // Destroys no window. close_loading_dialog closes the event after its
    // join; only a dialog that was never opened still has it to close here.
    ~CLoadingDlg() override = default;

    BEGIN_MSG_MAP(CLoadingDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_CLOSE_LOADING_DLG, OnCloseLoadingDlg)
    END_MSG_MAP()

    // On the worker's thread, only between open and close: stores the text
    // and, when the bar has a window, shows it there (a sent WM_SETTEXT, so
    // it returns once the control holds the text).
    void SetStatusText(const char* text);

    // Signalled at the end of WM_INITDIALOG and again when the modal run has returned.
    manual_reset_event m_readyEvent;
    // Read by the dialog thread's WM_INITDIALOG only before the first
    // signal, written by the worker only after it.
    std::string m_statusText;
    CTextProgressBar m_progressBar;

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCloseLoadingDlg(UINT, WPARAM, LPARAM, BOOL&);
};
