#include "progress/loading_dialog.h"

#include "atl/atl_conversion.h"

CLoadingDlg::CLoadingDlg(const char* firstText) : m_statusText(firstText) {}

LRESULT CLoadingDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    CenterWindow();
    HWND control = GetDlgItem(IDC_STATUS_TEXT);
    if (control && m_progressBar.SubclassWindow(control)) {
        // Replaces the template's own text before the dialog is first shown.
        m_progressBar.SetWindowTextW(widen_ansi(m_statusText, CP_THREAD_ACP).c_str());
        m_progressBar.StartMarquee();
    }
    m_readyEvent.signal();
    return 1;
}

LRESULT CLoadingDlg::OnCloseLoadingDlg(UINT, WPARAM, LPARAM, BOOL&) {
    EndDialog(0);
    return 1;
}

void CLoadingDlg::SetStatusText(const char* text) {
    m_statusText = text;
    if (m_progressBar.m_hWnd)
        ::SetWindowTextW(m_progressBar.m_hWnd, widen_ansi(m_statusText, CP_THREAD_ACP).c_str());
}
