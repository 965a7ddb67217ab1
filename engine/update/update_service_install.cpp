// update_service::install: download, verify and hand over to the installer.
#include <vector>

#include <windows.h>

#include <boost/system/system_error.hpp>

#include "atl_conversion.h"
#include "code_signature.h"
#include "download_folder.h"
#include "engine_settings.h"
#include "file_saving.h"
#include "framed_messages.h"
#include "http_get.h"
#include "installer_naming.h"
#include "installer_start_hook.h"
#include "loading_dialog_run.h"
#include "proxy_client.h"
#include "scoped_handle.h"
#include "status_texts.h"
#include "update_service.h"

std::function<void(const std::string& installer_path)> before_installer_start;

namespace {

// The saved installer, held open from before its signature check until
// CreateProcessW has returned: the system may read and run it, nobody may
// write, rename or delete it, so the file that runs is the file verified.
struct verified_installer {
    std::string path;
    scoped_file_handle file;
};

scoped_file_handle open_shared_for_reading_only(const std::wstring& path) {
    return scoped_file_handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Fetches, saves and verifies the installer. Any failure on the way, exceptions
// included, is a failed download; on success `installer` holds the verified file.
install_result download_verified_installer(CLoadingDlg& dialog, const std::string& version, const std::string& url,
                                           verified_installer& installer) {
    try {
        dialog.SetStatusText(status_text::downloading_update);
        const auto response = http_get(url);
        if (!response)
            return install_result::download_failed;
        const std::string folder = get_download_folder();
        if (folder.empty())
            return install_result::download_failed;
        installer.path = installer_file_path(folder, version);
        if (!save_whole_file(installer.path, response->content.pieces()))
            return install_result::download_failed;
        const std::wstring wide_path = widen_ansi(installer.path, CP_THREAD_ACP);
        installer.file = open_shared_for_reading_only(wide_path);
        if (!installer.file ||
            !verify_code_signature(installer.file.get(), installer.path, current_settings.expected_publisher)) {
            installer.file.reset();  // our own sharing would refuse the delete
            DeleteFileW(wide_path.c_str());
            return install_result::not_signed_by_publisher;
        }
        return install_result::succeeded;
    } catch (...) {
        return install_result::download_failed;
    }
}

bool start_installer(const std::string& installer_path) {
    std::wstring command = widen_ansi(installer_command_line(installer_path), CP_THREAD_ACP);
    std::vector<wchar_t> buffer(command.begin(), command.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (before_installer_start)
        before_installer_start(installer_path);
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
        return false;
    // Not waited for: the new version reports through "QLM_READY".
    const scoped_handle thread(process.hThread);
    const scoped_handle started(process.hProcess);
    return true;
}

bool send_quit_request() {
    try {
        proxy_client_instance->send(outgoing_type::quit_request, "", "");
        return true;
    } catch (const boost::system::system_error&) {
        return false;
    }
}

// Quit the print service, wait for its mutex, start the installer, wait for the new version.
install_result hand_over(CLoadingDlg& dialog, verified_installer& installer) {
    dialog.SetStatusText(status_text::closing_print_service);
    scoped_handle ready(CreateEventW(nullptr, TRUE, FALSE, L"QLM_READY"));
    if (!ready)
        return install_result::service_did_not_quit;
    scoped_handle service_mutex(CreateMutexW(nullptr, TRUE, L"SINGLE_INSTANCE"));
    if (!service_mutex || !send_quit_request())
        return install_result::service_did_not_quit;
    const DWORD owned = WaitForSingleObject(service_mutex.get(), current_settings.service_quit_timeout_ms);
    if (owned != WAIT_OBJECT_0 && owned != WAIT_ABANDONED)
        return install_result::service_did_not_quit;
    service_mutex.reset();

    dialog.SetStatusText(status_text::installing_new_version);
    const bool started = start_installer(installer.path);
    installer.file.reset();
    if (!started)
        return install_result::installer_did_not_start;
    dialog.SetStatusText(status_text::waiting_for_new_version);
    if (WaitForSingleObject(ready.get(), current_settings.new_version_timeout_ms) != WAIT_OBJECT_0)
        return install_result::new_version_not_ready;
    ready.reset();
    dialog.SetStatusText(status_text::update_succeeded);
    return install_result::succeeded;
}

// The install once its dialog is open: the download steps, then the hand-over.
install_result download_and_hand_over(CLoadingDlg& dialog, const std::string& version, const std::string& url) {
    verified_installer installer;
    const install_result downloaded = download_verified_installer(dialog, version, url, installer);
    if (downloaded != install_result::succeeded) {
        dialog.SetStatusText(status_text::update_download_failed);
        return downloaded;
    }
    return hand_over(dialog, installer);
}

}  // namespace

install_result update_service::try_install(const std::string& version, const std::string& download_url) {
    try {
        if (version == current_version || !installer_version_allowed(version))
            return install_result::not_offered;
        const loading_dialog_run run = open_loading_dialog(make_loading_dialog());  // closed on every way out
        return download_and_hand_over(*run.dialog, version, download_url);
    } catch (...) {
        return install_result::failed;  // the dialog, if it opened, was closed keeping its text
    }
}

bool update_service::install(const std::string& version, const std::string& download_url) {
    return try_install(version, download_url) == install_result::succeeded;
}
