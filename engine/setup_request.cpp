#include "setup_request.h"

#include <vector>

#include <windows.h>

#include "atl/atl_conversion.h"
#include "download_folder.h"
#include "file_saving.h"
#include "http_get.h"
#include "json_reading.h"
#include "loading_dialog_run.h"
#include "package_naming.h"
#include "scoped_handle.h"
#include "status_texts.h"
#include "zip_archive.h"

namespace {

struct setup_job {
    std::string url;
    std::string dest;
    std::string event;
    std::string product;
};

// Raised when the download step fails; the job goes on with its event.
struct download_failed {};

// Fetches the package and saves it in the download folder; its saved path.
std::string download_package(const std::string& url) {
    const auto response = http_get(url);
    if (!response)
        throw download_failed{};
    const std::optional<std::string> name = package_file_name(url);
    const std::string folder = get_download_folder();
    // An empty folder must stop here: the path would otherwise begin with a backslash and point to
    // the root of the current drive.
    if (!name || folder.empty())
        throw download_failed{};
    const std::string path = folder + "\\" + *name;
    if (!save_whole_file(path, response->content.string()))
        throw download_failed{};
    return path;
}

// The process's current directory, whatever its length.
std::string current_directory() {
    std::vector<char> buffer(MAX_PATH);
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    // On success the call returns the length without the terminator, but for a short buffer the
    // size needed with it: 300 against 260 bytes means resizing to 300 and asking again.
    if (length >= buffer.size()) {
        buffer.resize(length);
        length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    }
    return length > 0 && length < buffer.size() ? std::string(buffer.data(), length) : std::string();
}

void unpack_all(zip_handle* archive) {
    zip_entry entry{};
    // Index -1 asks about the archive as a whole, and the entry's index field then holds the
    // number of entries.
    get_zip_entry(archive, -1, &entry);
    const std::int32_t count = entry.index;
    for (std::int32_t index = 0; index < count; ++index) {
        entry = zip_entry{};
        get_zip_entry(archive, index, &entry);
        extract_zip_entry(archive, index, entry.name);
    }
}

// Unpacks the package into dest, which is the current directory meanwhile.
void unpack_package(const std::string& package_path, const std::string& dest) {
    const std::string saved = current_directory();
    // Leaving before the restoring object exists is enough, since a failed change leaves the
    // directory as it was.
    if (!SetCurrentDirectoryA(dest.c_str()))
        return;
    // A destructor does the restoring so that it also happens when the unpacking throws.
    struct restore_directory {
        const std::string& saved;
        ~restore_directory() {
            if (!saved.empty())
                SetCurrentDirectoryA(saved.c_str());
        }
    } restore{saved};
    zip_handle* archive = open_zip_archive(widen_ansi(package_path, CP_THREAD_ACP).c_str());
    unpack_all(archive);
    close_zip_archive(archive);
}

void signal_event(const std::string& name) {
    const scoped_handle event(CreateEventW(nullptr, TRUE, FALSE, widen_ansi(name, CP_THREAD_ACP).c_str()));
    if (event)
        SetEvent(event.get());
}

} // namespace

void handle_setup_request(const std::shared_ptr<Json::Value>& request) {
    const setup_job job{read_text(json_member(*request, "url")), read_text(json_member(*request, "dest")),
                        read_text(json_member(*request, "event")), read_text(json_member(*request, "product"))};
    const std::string status = std::string(status_text::installing_prefix) + utf8_to_thread_ansi(job.product) + " ...";
    loading_dialog_run run = open_loading_dialog(status.c_str());
    try {
        std::string package_path;
        try {
            package_path = download_package(job.url);
        } catch (const download_failed&) {
            run.dialog->SetStatusText(status_text::download_failed);
            // Rethrowing skips the unpacking; the outer handler then ends the attempt.
            throw;
        }
        run.dialog->SetStatusText(status_text::update_succeeded);
        unpack_package(package_path, job.dest);
    } catch (...) {
        // The requester learns only that the job is over.
    }
    // A throw while signalling must not keep the dialog from being closed below.
    try {
        signal_event(job.event);
    } catch (...) {
    }
    close_loading_dialog(run);
}
