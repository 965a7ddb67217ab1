#pragma once
// Opening and closing the progress dialog from a worker thread. Every open is
// followed by exactly one close, on every path of the worker: the run closes
// its dialog when it goes, unless the worker closed it first.
#include <memory>
#include <thread>

#include "progress/loading_dialog.h"

// The worker's record of one open progress dialog.
struct loading_dialog_run {
    loading_dialog_run() = default;
    loading_dialog_run(loading_dialog_run&&) = default;
    loading_dialog_run& operator=(loading_dialog_run&&) = delete;
    ~loading_dialog_run();

    std::shared_ptr<CLoadingDlg> dialog;
    std::thread thread;
};

// The install's dialog, with the first text "开始更新..."; not yet shown.
std::shared_ptr<CLoadingDlg> make_loading_dialog();

// Starts the dialog thread and returns once the dialog is initialised, or
// once it has failed to appear. When the ready event is missing or the thread
// cannot be started there is no dialog thread: the texts are then only stored.
loading_dialog_run open_loading_dialog(std::shared_ptr<CLoadingDlg> dialog);
// As above, with a new dialog showing firstText (narrow, ANSI code page).
loading_dialog_run open_loading_dialog(const char* firstText);

// Posts WM_CLOSE_LOADING_DLG when the dialog has a window, joins the dialog
// thread, then closes the ready event and releases the worker's reference.
// The run is empty afterwards, and closing it again does nothing.
void close_loading_dialog(loading_dialog_run& run);

// The dialog thread's body: runs the dialog modally, owned by the window in
// the foreground at its start, then signals the ready event once more.
void run_loading_dialog(std::shared_ptr<CLoadingDlg> dialog);
