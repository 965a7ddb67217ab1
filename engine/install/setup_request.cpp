#include "engine/install/setup_request.h"

#include <optional>

#include <windows.h>

#include "atl/atl_conversion.h"
#include "engine/http/download_folder.h"
#include "engine/http/file_saving.h"
#include "engine/http/http_get.h"
#include "engine/install/package_naming.h"
#include "engine/json/json_reading.h"
#include "progress/loading_dialog_run.h"
#include "progress/status_texts.h"
#include "unzip/scoped_zip_archive.h"
#include "win/current_directory_scope.h"
#include "win/manual_reset_event.h"

namespace {

struct setup_job {
    std::string url;
    std::string dest;
    std::string event;
    std::string product;
};

// Fetches the package and saves it in the download folder; its saved path,
// or nothing when the download step fails.
std::optional<std::string> download_package(const std::string& url) {
    const auto response = http_get(url);
    if (!response)
        return std::nullopt;
    // The name first: a refused one must not create the download folder.
    const std::optional<std::string> name = package_file_name(url);
    if (!name)
        return std::nullopt;
    const std::string folder = get_download_folder();
    if (folder.empty())
        return std::nullopt;
    const std::string path = folder + "\\" + *name;
    if (!save_whole_file(path, response->content.pieces()))
        return std::nullopt;
    return path;
}

void unpack_all(zip_handle* archive) {
    zip_entry entry{};
    get_zip_entry(archive, -1, &entry);
    const std::int32_t count = entry.index;
    for (std::int32_t index = 0; index < count; ++index) {
        entry = zip_entry{};
        get_zip_entry(archive, index, &entry);
        extract_zip_entry(archive, index, entry.name);
    }
}

// Unpacks the package into dest, which is the current directory meanwhile.
setup_result unpack_package(const std::string& package_path, const std::string& dest) {
    const current_directory_scope in_dest(dest.c_str());
    if (!in_dest.entered())
        return setup_result::dest_unusable;
    // Closed before the scope restores the directory, on every way out.
    const scoped_zip_archive archive(open_zip_archive(widen_ansi(package_path, CP_THREAD_ACP).c_str()));
    unpack_all(archive.get());
    return setup_result::succeeded;
}

// Download and unpacking; any failure inside them ends the job here, with its event still to come.
setup_result download_and_unpack(CLoadingDlg& dialog, const setup_job& job) {
    try {
        const std::optional<std::string> package_path = download_package(job.url);
        if (!package_path) {
            dialog.SetStatusText(status_text::download_failed);
            return setup_result::download_failed;
        }
        dialog.SetStatusText(status_text::update_succeeded);
        return unpack_package(*package_path, job.dest);
    } catch (...) {
        return setup_result::failed;
    }
}

// Creates or opens the event, sets it and closes it at once. Nothing here is
// reported: a failure (exhausted memory while the name is widened) is passed
// over like a name the system refuses.
void signal_event(const std::string& name) {
    try {
        manual_reset_event(widen_ansi(name, CP_THREAD_ACP).c_str()).signal();
    } catch (...) {
    }
}

}  // namespace

setup_result handle_setup_request(const std::shared_ptr<Json::Value>& request) {
    const setup_job job{read_text(json_member(*request, "url")), read_text(json_member(*request, "dest")),
                        read_text(json_member(*request, "event")), read_text(json_member(*request, "product"))};
    const std::string status = std::string(status_text::installing_prefix) + utf8_to_thread_ansi(job.product) + " ...";
    const loading_dialog_run run = open_loading_dialog(status.c_str());  // closed on return, after the event
    const setup_result result = download_and_unpack(*run.dialog, job);
    signal_event(job.event);
    return result;
}
