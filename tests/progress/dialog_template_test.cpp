#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <windows.h>

#include "resources/resource.h"

namespace {

// Reads the fields of an extended dialog template in order.
class template_reader {
public:
    explicit template_reader(const unsigned char* data) : m_start(data), m_at(data) {}

    std::uint16_t word() { return take<std::uint16_t>(); }
    std::uint32_t dword() { return take<std::uint32_t>(); }
    std::int16_t coordinate() { return take<std::int16_t>(); }
    std::uint8_t byte() { return take<std::uint8_t>(); }
    // An empty text is a single zero word. A field given as an ordinal has to be read with word()
    // instead, as the control's class is below.
    std::wstring text() {
        std::wstring result;
        for (wchar_t c = static_cast<wchar_t>(word()); c != 0; c = static_cast<wchar_t>(word()))
            result += c;
        return result;
    }
    // Counts from the start of the template, not from the address in memory.
    void align_to_dword() {
        while ((m_at - m_start) % 4 != 0)
            ++m_at;
    }

private:
    template <class T>
    T take() {
        T value;
        // Copied bytewise, as a field need not lie on an address aligned for its type.
        std::memcpy(&value, m_at, sizeof(value));
        m_at += sizeof(value);
        return value;
    }
    const unsigned char* m_start;
    const unsigned char* m_at;
};

}  // namespace

TEST(dialog_template, template_101_is_the_chinese_progress_popup) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceExW(module, RT_DIALOG, MAKEINTRESOURCEW(IDD_LOADING_DLG),
                                  MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), 2052);
    // The resource memory belongs to the loaded module, so nothing is freed here.
    template_reader t(static_cast<const unsigned char*>(LockResource(LoadResource(module, found))));

    EXPECT_EQ(t.word(), 1);       // version
    EXPECT_EQ(t.word(), 0xFFFF);  // extended template
    EXPECT_EQ(t.dword(), 0u);     // help id
    EXPECT_EQ(t.dword(), 0u);     // extended style
    EXPECT_EQ(t.dword(), 0x800000C0u);
    EXPECT_EQ(t.word(), 1);  // controls
    // Positions and sizes in a template are dialog units, which depend on the font, and not
    // pixels.
    EXPECT_EQ(t.coordinate(), 0);
    EXPECT_EQ(t.coordinate(), 0);
    EXPECT_EQ(t.coordinate(), 183);
    EXPECT_EQ(t.coordinate(), 34);
    EXPECT_EQ(t.text(), L"");  // menu
    EXPECT_EQ(t.text(), L"");  // window class
    EXPECT_EQ(t.text(), L"");  // caption
    EXPECT_EQ(t.word(), 10);   // points
    EXPECT_EQ(t.word(), 0);    // weight
    EXPECT_EQ(t.byte(), 0);    // italic
    EXPECT_EQ(t.byte(), 0);    // character set
    EXPECT_EQ(t.text(), L"宋体");

    // Each control starts on a 4-byte boundary. The fields so far take 26 + 6 + 6 + 6 = 44 bytes,
    // so nothing is skipped; a font name one character longer would end at 46 and skip 2.
    t.align_to_dword();
    EXPECT_EQ(t.dword(), 0u);  // help id
    EXPECT_EQ(t.dword(), 0u);  // extended style
    EXPECT_EQ(t.dword(), 0x50020201u);
    EXPECT_EQ(t.coordinate(), 21);
    EXPECT_EQ(t.coordinate(), 11);
    EXPECT_EQ(t.coordinate(), 136);
    EXPECT_EQ(t.coordinate(), 12);
    // The extended format gives the control id 32 bits, where the older one has 16.
    EXPECT_EQ(t.dword(), static_cast<std::uint32_t>(IDC_STATUS_TEXT));
    EXPECT_EQ(t.word(), 0xFFFF);  // predefined class by ordinal
    EXPECT_EQ(t.word(), 0x0082);  // STATIC
    EXPECT_EQ(t.text(), L"正在生成页面...");
    EXPECT_EQ(t.word(), 0);  // no creation data
}
