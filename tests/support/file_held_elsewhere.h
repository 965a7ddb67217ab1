#pragma once
// Another process that holds a file open for reading, sharing reading and
// deletion, as scanners and indexers do, for as long as this object lives.
#include <string>

#include "tests/support/updater_process.h"

class file_held_elsewhere {
public:
    // path: narrow text of the ANSI code page. Returns once the file is open
    // in the other process, or that process has failed.
    explicit file_held_elsewhere(const std::string& path);

    bool holding() const { return m_holding; }

private:
    child_process m_holder;  // ended, and the file let go, when this goes
    bool m_holding = false;
};
