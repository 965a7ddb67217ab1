#include "engine/install/installer_handover.h"

#include <windows.h>

#include <boost/system/system_error.hpp>

#include "atl/atl_conversion.h"
#include "engine/http/download_folder.h"
#include "engine/http/file_saving.h"
#include "engine/http/http_get.h"
#include "engine/install/code_signature.h"
#include "engine/install/installer_naming.h"
#include "engine/install/installer_start_hook.h"
#include "engine/link/framed_messages.h"
#include "engine/link/proxy_client.h"
#include "engine/settings/engine_settings.h"
#include "progress/loading_dialog.h"
#include "progress/status_texts.h"
#include "win/manual_reset_event.h"
#include "win/named_mutex.h"
#include "win/scoped_handle.h"
#include "win/started_process.h"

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

bool send_quit_request() {
    try {
        proxy_client_instance->send(outgoing_type::quit_request, "", "");
        return true;
    } catch (const boost::system::system_error&) {
        return false;
    }
}

// Asks the print service to quit and waits until the updater owns the mutex
// it holds while it runs. The mutex is given back and closed on return.
bool print_service_quit() {
    named_mutex service_running(L"SINGLE_INSTANCE");
    return service_running && send_quit_request() &&
           service_running.wait_until_owned(current_settings.service_quit_timeout_ms);
}

// Starts the verified installer, not waited for: the new version reports
// through "QLM_READY". The installer is held until CreateProcessW has returned.
bool start_verified_installer(verified_installer& installer) {
    const std::wstring command = widen_ansi(installer_command_line(installer.path), CP_THREAD_ACP);
    if (before_installer_start)
        before_installer_start(installer.path);
    const bool started = static_cast<bool>(started_process(command));  // its handles are closed at once
    installer.file.reset();
    return started;
}

// Quit the print service, start the installer, wait for the new version.
install_result hand_over(CLoadingDlg& dialog, verified_installer& installer) {
    dialog.SetStatusText(status_text::closing_print_service);
    manual_reset_event new_version_ready(L"QLM_READY");
    if (!new_version_ready || !print_service_quit())
        return install_result::service_did_not_quit;
    dialog.SetStatusText(status_text::installing_new_version);
    if (!start_verified_installer(installer))
        return install_result::installer_did_not_start;
    dialog.SetStatusText(status_text::waiting_for_new_version);
    if (!new_version_ready.wait(current_settings.new_version_timeout_ms))
        return install_result::new_version_not_ready;
    new_version_ready.close();
    dialog.SetStatusText(status_text::update_succeeded);
    return install_result::succeeded;
}

}  // namespace

install_result hand_over_to_installer(CLoadingDlg& dialog, const std::string& version,
                                      const std::string& download_url) {
    verified_installer installer;
    const install_result downloaded = download_verified_installer(dialog, version, download_url, installer);
    if (downloaded != install_result::succeeded) {
        dialog.SetStatusText(status_text::update_download_failed);
        return downloaded;
    }
    return hand_over(dialog, installer);
}
