#pragma once

#include "unzip/zip_archive.h"

// Owns what open_zip_archive gave, none included, and closes it on every way
// out, so that a failure while unpacking never leaves the package file open.
class scoped_zip_archive {
public:
    explicit scoped_zip_archive(zip_handle* handle) : m_handle(handle) {}
    // With no handle the close only reports a bad argument, as a caller that always closes would see.
    ~scoped_zip_archive() { close_zip_archive(m_handle); }
    scoped_zip_archive(const scoped_zip_archive&) = delete;
    scoped_zip_archive& operator=(const scoped_zip_archive&) = delete;

    zip_handle* get() const { return m_handle; }

private:
    zip_handle* m_handle;
};
