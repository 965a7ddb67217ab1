#pragma once
// Files that a test uses in the real download folder, %USERPROFILE%\qlm of
// the Wine prefix, which every test of the install and setup jobs shares, as
// does the demonstration: each is deleted when the object is made and again
// when it goes, on every way out, so that no test sees what another left.
// For the test programs that link the engine.
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/http/download_folder.h"

class download_folder_files {
public:
    // names: file names in the folder, e.g. "setup-2.1.exe" and "setup-2.1.exe.args".
    explicit download_folder_files(std::initializer_list<std::string> names)
        : m_folder(get_download_folder()), m_names(names) {
        remove();
    }
    ~download_folder_files() { remove(); }
    download_folder_files(const download_folder_files&) = delete;
    download_folder_files& operator=(const download_folder_files&) = delete;

    // The folder; empty when it cannot be had.
    const std::string& folder() const { return m_folder; }
    std::string path(const std::string& name) const { return m_folder + "\\" + name; }

private:
    void remove() const {
        if (m_folder.empty())
            return;
        for (const std::string& name : m_names)
            DeleteFileA(path(name).c_str());
    }

    std::string m_folder;
    std::vector<std::string> m_names;
};
