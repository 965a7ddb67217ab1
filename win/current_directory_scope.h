#pragma once
#include <string>

// Makes a directory (an ANSI path, absolute or relative) the process's
// current directory until the scope ends, then makes the previous one current
// again, on every way out. The current directory belongs to the whole
// process: every thread sees it meanwhile.
class current_directory_scope {
public:
    explicit current_directory_scope(const char* directory);
    ~current_directory_scope();
    current_directory_scope(const current_directory_scope&) = delete;
    current_directory_scope& operator=(const current_directory_scope&) = delete;

    // Whether the directory became the current one; when not, nothing changed
    // and nothing is restored.
    bool entered() const { return m_entered; }

private:
    std::string m_previous;
    bool m_entered;
};
