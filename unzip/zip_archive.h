#pragma once

#include "unzip/zip_entry.h"
#include "unzip/zip_result.h"

#include <cstdint>

struct zip_handle;

// Result of the latest archive call; nothing in the program reads it.
extern std::int32_t zip_last_error;

// Opens an archive; the current directory becomes its extraction root. Null on failure.
zip_handle* open_zip_archive(const wchar_t* path);

// Index -1 gives the number of entries in entry->index.
zip_result get_zip_entry(zip_handle* handle, std::int32_t index, zip_entry* entry);

// Writes entry `index` below the extraction root under `name`, the name that
// get_zip_entry gave for it.
zip_result extract_zip_entry(zip_handle* handle, std::int32_t index, const wchar_t* name);

// Closes the archive and frees the handle.
zip_result close_zip_archive(zip_handle* handle);
