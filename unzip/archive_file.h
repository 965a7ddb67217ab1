#pragma once

#include "unzip/zip_result.h"
#include "win/scoped_handle.h"

#include <windows.h>

#include <ioapi.h>

#include <cstdint>

// One archive file open for reading; minizip reads it through the functions
// below and owns it once the archive is opened over it.
struct archive_file {
    bool can_seek;
    scoped_file_handle handle;
    bool read_error;
    std::uint32_t base_offset;  // positions given to and taken from minizip are relative to it
    bool owns_handle;
    // Where the latest positioning from the start went, relative to
    // base_offset. minizip says nowhere where its central records lie, but it
    // reads each of them from a positioning of this kind.
    ZPOS64_T positioned_at = 0;
};

archive_file* open_archive_file(const wchar_t* path, zip_result& result);

uLong ZCALLBACK read_archive_file(voidpf opaque, voidpf stream, void* destination, uLong size);
long ZCALLBACK seek_archive_file(voidpf opaque, voidpf stream, ZPOS64_T position, int origin);
ZPOS64_T ZCALLBACK tell_archive_file(voidpf opaque, voidpf stream);
int ZCALLBACK close_archive_file(voidpf opaque, voidpf stream);
int ZCALLBACK archive_file_error(voidpf opaque, voidpf stream);

// minizip's function table over an archive_file. The "file name" given to
// unzOpen2_64 is the archive_file itself, already open: its open function only
// hands it over.
zlib_filefunc64_def archive_file_functions();
