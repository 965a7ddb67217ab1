#include "tests/support/test_files.h"

#include <fstream>
#include <iterator>

#include "tests/support/updater_process.h"

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool write_whole_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

std::string build_fixture(const std::string& relative_path) {
    const std::wstring folder = program_folder();
    return read_file(std::string(folder.begin(), folder.end()) + "\\" + relative_path);
}

std::string http_ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
