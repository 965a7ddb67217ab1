// update_service::install: download, verify and hand over to the installer.
#include <vector>

#include <windows.h>

#include "atl/atl_conversion.h"
#include "code_signature.h"
#include "download_folder.h"
#include "engine_settings.h"
#include "file_saving.h"
#include "http_get.h"
#include "installer_naming.h"
#include "loading_dialog_run.h"
#include "proxy_client.h"
#include "status_texts.h"
#include "update_service.h"
#include "scoped_handle.h"
#include "wire_format.h"

namespace {

// Steps that fetch, save and verify the installer; the saved path, or empty on failure.
std::string download_verified_installer(CLoadingDlg& dialog, const std::string& version, const std::string& url) {
    dialog.SetStatusText(status_text::downloading_update);
    const auto response = http_get(url);
    if (!response)
        return {};
    const std::string folder = get_download_folder();
    if (folder.empty())
        return {};
    const std::string path = installer_file_path(folder, version);
    if (!save_whole_file(path, response->content.string()))
        return {};
    // The check reads the file as saved, at the same path that hand_over later starts. A rejected
    // file is deleted, and the empty path tells install that there is nothing to run.
    if (!verify_code_signature(path, current_settings.expected_publisher)) {
        DeleteFileW(widen_ansi(path, CP_THREAD_ACP).c_str());
        return {};
    }
    return path;
}

bool start_installer(const std::string& installer_path) {
    std::wstring command = widen_ansi(installer_command_line(installer_path), CP_THREAD_ACP);
    std::vector<wchar_t> buffer(command.begin(), command.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return false;
    // Not waited for: the new version reports through "QLM_READY".
    const scoped_handle thread(process.hThread);
    const scoped_handle started(process.hProcess);
    return true;
}

// Quit the print service, wait for its mutex, start the installer, wait for the new version.
bool hand_over(CLoadingDlg& dialog, const std::string& installer_path) {
    dialog.SetStatusText(status_text::closing_print_service);
    scoped_handle ready(CreateEventW(nullptr, TRUE, FALSE, L"QLM_READY"));
    if (!ready)
        return false;
    scoped_handle service_mutex(CreateMutexW(nullptr, TRUE, L"SINGLE_INSTANCE"));
    if (!service_mutex)
        return false;
    proxy_client_instance->send(outgoing_type::quit_request, "", "");
    const DWORD owned = WaitForSingleObject(service_mutex.get(), current_settings.service_quit_timeout_ms);
    if (owned != WAIT_OBJECT_0 && owned != WAIT_ABANDONED)
        return false;
    service_mutex.reset();

    dialog.SetStatusText(status_text::installing_new_version);
    if (!start_installer(installer_path))
        return false;
    dialog.SetStatusText(status_text::waiting_for_new_version);
    if (WaitForSingleObject(ready.get(), current_settings.new_version_timeout_ms) != WAIT_OBJECT_0)
        return false;
    ready.reset();
    dialog.SetStatusText(status_text::update_succeeded);
    return true;
}

} // namespace

// Runs the whole update behind a status dialog and returns true only when QLM_READY was signalled
// in time. A version equal to current_version, or one that cannot go into a file name, is refused
// before the dialog opens.
bool update_service::install(const std::string& version, const std::string& download_url) {
    if (version == current_version || !installer_version_allowed(version))
        return false;
    loading_dialog_run run = open_loading_dialog(make_loading_dialog());
    bool installed = false;
    try {
        std::string installer_path;
        // The inner try turns an exception during the download into an empty path, so the dialog
        // can still show the failure text. The outer one covers the hand-over, so that
        // close_loading_dialog is reached in that case too.
        try {
            installer_path = download_verified_installer(*run.dialog, version, download_url);
        } catch (...) {
            installer_path.clear();
        }
        if (installer_path.empty())
            run.dialog->SetStatusText(status_text::update_download_failed);
        else
            installed = hand_over(*run.dialog, installer_path);
    } catch (...) {
        installed = false;
    }
    close_loading_dialog(run);
    return installed;
}
