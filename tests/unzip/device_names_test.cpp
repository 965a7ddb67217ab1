#include "unzip/device_names.h"

#include <gtest/gtest.h>

namespace {

TEST(unzip_device_names, devices_in_any_case_with_or_without_an_extension) {
    for (const wchar_t* device :
         {L"CON",       L"con",     L"Con",        L"PRN",         L"AUX",      L"NUL",      L"CONIN$",
          L"conout$",   L"COM1",    L"com9",       L"COM0",        L"LPT1",     L"lpt9",     L"COM\u00B9",
          L"LPT\u00B3", L"nul.txt", L"NUL.tar.gz", L"CONOUT$.txt", L"COM1.zip", L"lpt2.log", L"NUL ",
          L"nul .txt",  L"CON:",    L"con:stream", L"AUX."})
        EXPECT_TRUE(is_device_name(device)) << device;
    for (const wchar_t* file :
         {L"", L"CONSOLE", L"NULL", L"nul_", L"COM", L"COM10", L"LPT", L"COM1x", L"COM\u2074", L"xCON", L" CON",
          L"AUX1", L"CONOUT", L"CONIN", L"$CON", L".CON", L"a.CON", L"console.zip", L"pkg.zip"})
        EXPECT_FALSE(is_device_name(file)) << file;
}

}  // namespace
