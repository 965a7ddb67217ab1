#include "unzip/entry_name.h"

#include <gtest/gtest.h>

namespace {

struct decode_case {
    const char* raw;
    const wchar_t* decoded;
};

const decode_case decode_cases[] = {
    {"plain/name.txt", L"plain/name.txt"},
    {"\xC3\xBC\xE4\xB8\xAD.txt", L"\u00FC\u4E2D.txt"},
    {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},              // outside the BMP: a surrogate pair
    {"a\377b", L"a\uFFFDb"},                            // byte that never starts a sequence
    {"\x80\x80", L"\uFFFD\uFFFD"},                      // stray continuation bytes
    {"\xC3.txt", L"\uFFFD.txt"},                        // sequence cut by an ASCII byte
    {"end\xE4\xB8", L"end\uFFFD"},                      // sequence cut by the end
    {"\xC0\xAF", L"\uFFFD\uFFFD"},                      // overlong "/"
    {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},            // overlong, three bytes
    {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
    {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    {"", L""},
};

TEST(unzip_entry_name, decodes_utf8_with_one_replacement_per_bad_subsequence) {
    for (const decode_case& c : decode_cases)
        EXPECT_EQ(decode_utf8_name(c.raw), c.decoded) << c.raw;
}

struct sanitise_case {
    const wchar_t* raw;
    const wchar_t* safe;
};

TEST(unzip_entry_name, sanitising_keeps_every_name_below_the_root) {
    const sanitise_case cases[] = {
        {L"C:\\x\\y.txt", L"x\\y.txt"},
        {L"C:\\a\\b.txt", L"a\\b.txt"},
        {L"\\\\server\\share\\f", L"server\\share\\f"},
        {L"/etc/x", L"etc/x"},
        {L"../../etc/f", L"etc/f"},
        {L"a/../../b", L"b"},
        {L"x/..", L""},
        {L"..", L""},
        {L"a\\b\\..", L""},
        {L"x/../", L""},
        {L"..\\../m1", L"m1"},       // "\../"
        {L"a\\..\\..\\/m2", L"m2"},  // "\..\" then "..\" then "/"
        {L"/..\\m3", L"m3"},
        {L"a/..\\m4", L"m4"},      // "/..\"
        {L"c:/../d:\\m5", L"m5"},  // a drive that reappears after a parent
        {L"x:", L""},
        {L"...\\f", L"...\\f"},  // three dots is a name, not a parent
        {L"a/..b/c..", L"a/..b/c.."},
        {L"plain.txt", L"plain.txt"},
        {L"", L""},
    };
    for (const sanitise_case& c : cases)
        EXPECT_EQ(sanitise_entry_name(c.raw), c.safe) << c.raw;
}

}  // namespace
