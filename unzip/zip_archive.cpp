#include "unzip/zip_archive.h"

#include "unzip/zip_handle.h"
#include "unzip/zip_reader.h"

#include <memory>

std::int32_t zip_last_error = 0;

namespace {

zip_result report(zip_result result) {
    zip_last_error = static_cast<std::int32_t>(result);
    return result;
}

// The checks every call that takes a handle makes first, in this order.
zip_result check_handle(const zip_handle* handle) {
    if (!handle)
        return zip_result::bad_argument;
    if (handle->kind != zip_handle::reader_kind)
        return zip_result::wrong_handle_kind;
    return zip_result::ok;
}

}  // namespace

zip_handle* open_zip_archive(const wchar_t* path) {
    // Owned until the handle holds it, so that a failure on the way closes the file.
    auto reader = std::make_unique<zip_reader>();
    if (report(reader->open_file(path)) != zip_result::ok)
        return nullptr;
    auto* handle = new zip_handle{zip_handle::reader_kind, reader.get()};
    reader.release();
    return handle;
}

zip_result get_zip_entry(zip_handle* handle, std::int32_t index, zip_entry* entry) {
    const zip_result checked = check_handle(handle);
    if (checked != zip_result::ok)
        return report(checked);
    if (!entry)
        return report(zip_result::bad_argument);
    return report(handle->reader->get_entry(index, *entry));
}

zip_result extract_zip_entry(zip_handle* handle, std::int32_t index, const wchar_t* name) {
    const zip_result checked = check_handle(handle);
    if (checked != zip_result::ok)
        return report(checked);
    return report(handle->reader->extract_entry(index, name));
}

zip_result close_zip_archive(zip_handle* handle) {
    const zip_result checked = check_handle(handle);
    if (checked != zip_result::ok)
        return report(checked);
    report(handle->reader->close());
    delete handle->reader;
    delete handle;
    return zip_result::ok;
}
