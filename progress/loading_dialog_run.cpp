#include "progress/loading_dialog_run.h"

#include "progress/status_texts.h"

#include <system_error>
#include <utility>

std::shared_ptr<CLoadingDlg> make_loading_dialog() {
    return std::make_shared<CLoadingDlg>(status_text::starting_update);
}

void run_loading_dialog(std::shared_ptr<CLoadingDlg> dialog) {
    HWND owner = GetForegroundWindow();
    dialog->DoModal(owner);
    // Releases the worker when the dialog failed before WM_INITDIALOG.
    dialog->m_readyEvent.signal();
}

loading_dialog_run open_loading_dialog(std::shared_ptr<CLoadingDlg> dialog) {
    loading_dialog_run run;
    run.dialog = std::move(dialog);
    // Without the event the worker could not wait for the dialog thread to
    // have read the first text, so no thread is started.
    if (!run.dialog->m_readyEvent)
        return run;
    try {
        run.thread = std::thread(run_loading_dialog, run.dialog);
    } catch (const std::system_error&) {
        return run;
    }
    run.dialog->m_readyEvent.wait(INFINITE);
    return run;
}

loading_dialog_run open_loading_dialog(const char* firstText) {
    return open_loading_dialog(std::make_shared<CLoadingDlg>(firstText));
}

loading_dialog_run::~loading_dialog_run() {
    close_loading_dialog(*this);
}

void close_loading_dialog(loading_dialog_run& run) {
    if (!run.dialog)
        return;
    if (run.dialog->m_hWnd)
        PostMessageW(run.dialog->m_hWnd, WM_CLOSE_LOADING_DLG, 0, 0);
    if (run.thread.joinable())
        run.thread.join();
    run.dialog->m_readyEvent.close();
    run.dialog.reset();
}
