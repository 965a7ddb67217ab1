#include "unzip/archive_file.h"

#include <utility>

namespace {

archive_file* as_archive_file(voidpf stream) {
    return static_cast<archive_file*>(stream);
}

// SetFilePointer with both halves, so that minizip's 64-bit positions pass whole.
bool move_file_pointer(HANDLE handle, std::int64_t distance, DWORD method, std::uint64_t* position) {
    LONG high = static_cast<LONG>(distance >> 32);
    SetLastError(NO_ERROR);
    const DWORD low = SetFilePointer(handle, static_cast<LONG>(distance & 0xFFFFFFFF), &high, method);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return false;
    if (position)
        *position = (static_cast<std::uint64_t>(static_cast<DWORD>(high)) << 32) | low;
    return true;
}

voidpf ZCALLBACK hand_over_archive_file(voidpf, const void* file, int) {
    return const_cast<void*>(file);
}

}  // namespace

archive_file* open_archive_file(const wchar_t* path, zip_result& result) {
    scoped_file_handle handle(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
        result = zip_result::cannot_open;
        return nullptr;
    }
    const DWORD position = SetFilePointer(handle.get(), 0, nullptr, FILE_CURRENT);
    const bool can_seek = position != INVALID_SET_FILE_POINTER;
    result = zip_result::ok;
    return new archive_file{can_seek, std::move(handle), false, can_seek ? position : 0, true};
}

uLong ZCALLBACK read_archive_file(voidpf, voidpf stream, void* destination, uLong size) {
    archive_file* file = as_archive_file(stream);
    DWORD read = 0;
    if (!ReadFile(file->handle.get(), destination, size, &read, nullptr))
        file->read_error = true;
    return read;
}

long ZCALLBACK seek_archive_file(voidpf, voidpf stream, ZPOS64_T position, int origin) {
    archive_file* file = as_archive_file(stream);
    if (!file->can_seek)
        return -1;
    bool moved = false;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        moved = move_file_pointer(file->handle.get(), static_cast<std::int64_t>(file->base_offset + position),
                                  FILE_BEGIN, nullptr);
        if (moved)
            file->positioned_at = position;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        moved = move_file_pointer(file->handle.get(), static_cast<std::int64_t>(position), FILE_CURRENT, nullptr);
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        moved = move_file_pointer(file->handle.get(), 0, FILE_END, nullptr);
        break;
    default:
        break;
    }
    return moved ? 0 : -1;
}

ZPOS64_T ZCALLBACK tell_archive_file(voidpf, voidpf stream) {
    const archive_file* file = as_archive_file(stream);
    std::uint64_t position = 0;
    if (!move_file_pointer(file->handle.get(), 0, FILE_CURRENT, &position))
        return static_cast<ZPOS64_T>(-1);
    return position - file->base_offset;
}

int ZCALLBACK close_archive_file(voidpf, voidpf stream) {
    archive_file* file = as_archive_file(stream);
    if (!file->owns_handle)
        file->handle.release();  // left open for its owner
    delete file;
    return 0;
}

int ZCALLBACK archive_file_error(voidpf, voidpf stream) {
    return as_archive_file(stream)->read_error ? 1 : 0;
}

zlib_filefunc64_def archive_file_functions() {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = hand_over_archive_file;
    functions.zread_file = read_archive_file;
    functions.zwrite_file = nullptr;  // the layer never writes to the archive
    functions.ztell64_file = tell_archive_file;
    functions.zseek64_file = seek_archive_file;
    functions.zclose_file = close_archive_file;
    functions.zerror_file = archive_file_error;
    functions.opaque = nullptr;
    return functions;
}
