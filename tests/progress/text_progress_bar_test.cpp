#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "progress/marquee_arithmetic.h"
#include "progress/text_progress_bar.h"

namespace {

// A visible top-level window holding one STATIC control, the bar's parent,
// which answers WM_GETFONT with a font drawn without smoothing so that every
// text pixel has exactly the text colour.
class bar_parent : public CWindowImpl<bar_parent> {
public:
    BEGIN_MSG_MAP(bar_parent)
        MESSAGE_HANDLER(WM_GETFONT, on_get_font)
    END_MSG_MAP()

    LRESULT on_get_font(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(font); }

    HFONT font = CreateFontW(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
};

struct pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> data;  // 0x00RRGGBB, top-down
    // The captured value has red in the high byte, while a COLORREF has it in the low byte, so the
    // channels are swapped here to allow comparison with system colours.
    COLORREF at(int x, int y) const {
        const std::uint32_t p = data[static_cast<size_t>(y * width + x)];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Comparing the data alone is enough because all captures have the same fixed size.
    bool operator==(const pixels& other) const { return data == other.data; }
};

class text_progress_bar_paint : public ::testing::Test {
protected:
    void SetUp() override {
        RECT area = {100, 100, 100 + 260, 100 + 60};
        ASSERT_NE(parent.Create(nullptr, &area, L"bar test", WS_POPUP | WS_VISIBLE), nullptr);
        control = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER, 10, 10, width, height, parent,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(bar.SubclassWindow(control));
        CTextProgressBar::s_marqueeDirection = 1;
        // Where the frame leaves the inner rectangle.
        inner = {0, 0, width, height};
        HDC dc = CreateCompatibleDC(nullptr);
        DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_ADJUST);
        DeleteDC(dc);
    }
    void TearDown() override { parent.DestroyWindow(); }

    // SendMessage returns only after the control has handled the message, so the position is
    // settled when this returns. Timer 1 moves the block by one unit per tick.
    void tick(UINT_PTR id, int times) {
        for (int i = 0; i < times; ++i)
            SendMessageW(control, WM_TIMER, id, 0);
    }

    // Paints the bar now and reads back what it shows.
    pixels capture() {
        InvalidateRect(control, nullptr, TRUE);
        UpdateWindow(control);
        // GDI may batch drawing calls; flushing makes sure they are carried out before the pixels
        // are read.
        GdiFlush();
        pixels result;
        result.width = width;
        result.height = height;
        result.data.resize(static_cast<size_t>(width * height));
        HDC windowDc = GetDC(control);
        HDC memoryDc = CreateCompatibleDC(windowDc);
        HBITMAP bitmap = CreateCompatibleBitmap(windowDc, width, height);
        HGDIOBJ old = SelectObject(memoryDc, bitmap);
        BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
        // GetDIBits requires that the bitmap is not selected into a device context, so the old one
        // goes back first.
        SelectObject(memoryDc, old);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height asks for top-down rows, so row 0 of the data is the top row, as at()
        // expects. Rows of 32-bit pixels need no padding, so width * height values fit exactly.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        GetDIBits(memoryDc, bitmap, 0, static_cast<UINT>(height), result.data.data(), &info, DIB_RGB_COLORS);
        DeleteObject(bitmap);
        DeleteDC(memoryDc);
        ReleaseDC(control, windowDc);
        return result;
    }

    struct colour_count {
        int fill = 0, text = 0, other = 0;
    };

    // Counts the pixels of the columns [from, to) of the inner rectangle.
    colour_count count(const pixels& shot, LONG from, LONG to, COLORREF fill, COLORREF text) {
        colour_count counted;
        for (LONG y = inner.top; y < inner.bottom; ++y)
            for (LONG x = from; x < to; ++x) {
                const COLORREF c = shot.at(x, y);
                if (c == fill)
                    ++counted.fill;
                else if (c == text)
                    ++counted.text;
                else
                    ++counted.other;
            }
        return counted;
    }

    // The frame takes 2 pixels on each side, leaving 200 inside, so one position unit is 2 pixels
    // wide.
    static constexpr int width = 204;
    static constexpr int height = 24;
    bar_parent parent;
    HWND control = nullptr;
    CTextProgressBar bar;
    RECT inner = {};
    const COLORREF block = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF blockText = GetSysColor(COLOR_WINDOW);
};

// A text wider than the bar, so that it runs under all three parts.
const wchar_t wide_text[] = L"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM";

}  // namespace

// The column numbers in the tests below rest on this width.
TEST_F(text_progress_bar_paint, inner_width_is_200) {
    EXPECT_EQ(inner.right - inner.left, 200);
}

TEST_F(text_progress_bar_paint, at_position_0_the_bar_is_all_background_with_plain_text) {
    SetWindowTextW(control, wide_text);
    const pixels shot = capture();
    const colour_count all = count(shot, inner.left, inner.right, background, text);
    EXPECT_EQ(all.other, 0);
    EXPECT_GT(all.text, 100);
    EXPECT_GT(all.fill, 100);
}

TEST_F(text_progress_bar_paint, at_position_60_the_block_and_its_text_have_their_own_colours) {
    SetWindowTextW(control, wide_text);
    // Ticks of another timer repaint without moving the block.
    for (int i = 0; i < 60; ++i) {
        // Only timer 1 may count: 60 ticks put the block at columns 80 to 120. If timer 7 moved it
        // too, it would stand at 120 and be out of sight.
        tick(1, 1);
        tick(7, 1);
    }
    const pixels shot = capture();
    const LONG l = inner.left;
    const colour_count left = count(shot, l, l + 80, background, text);
    const colour_count middle = count(shot, l + 80, l + 120, block, blockText);
    const colour_count right = count(shot, l + 120, l + 200, background, text);
    // No foreign colour may appear in any part, and each must show both fill and text, which
    // proves that the text changes colour exactly at the block's edges.
    for (const colour_count& part : {left, middle, right}) {
        EXPECT_EQ(part.other, 0);
        EXPECT_GT(part.text, 20);
        EXPECT_GT(part.fill, 20);
    }
}

TEST_F(text_progress_bar_paint, at_the_turning_point_the_block_has_left_the_bar) {
    SetWindowTextW(control, L"");
    tick(1, 120);
    const colour_count all = count(capture(), inner.left, inner.right, background, text);
    EXPECT_EQ(all.other, 0);
    EXPECT_EQ(all.text, 0);
    // The next tick turns the shared direction.
    tick(1, 1);
    EXPECT_EQ(CTextProgressBar::s_marqueeDirection, -1);
}

TEST_F(text_progress_bar_paint, start_marquee_keeps_the_shared_direction_and_the_first_tick_turns_it) {
    CTextProgressBar::s_marqueeDirection = -1;
    bar.StartMarquee();
    EXPECT_EQ(CTextProgressBar::s_marqueeDirection, -1);
    // Stops the real timer so that only the tick sent below can turn the direction.
    KillTimer(control, 1);
    tick(1, 1);
    EXPECT_EQ(CTextProgressBar::s_marqueeDirection, 1);
}

TEST_F(text_progress_bar_paint, a_text_over_255_characters_is_painted_cut) {
    std::wstring digits;
    while (digits.size() < 300)
        digits += L"0123456789";
    SetWindowTextW(control, digits.substr(0, 254).c_str());
    const pixels cut254 = capture();
    SetWindowTextW(control, digits.substr(0, 255).c_str());
    const pixels cut255 = capture();
    SetWindowTextW(control, digits.c_str());
    const pixels whole = capture();
    // The captures of 254 and 255 characters must differ; otherwise the match below would not show
    // that the cut falls after exactly 255.
    EXPECT_FALSE(cut254 == cut255);
    EXPECT_TRUE(whole == cut255);
}

// How many more brushes the process can make, up to `limit`; they are kept.
size_t make_brushes(std::vector<HBRUSH>& made, size_t limit) {
    size_t count = 0;
    for (; count < limit; ++count) {
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        if (!brush)
            break;
        made.push_back(brush);
    }
    return count;
}

TEST_F(text_progress_bar_paint, every_paint_deletes_the_brushes_and_regions_it_made) {
    // The platform gives no object counts here, so the object table is filled
    // up to 100 free places: paints that lost objects would use them up.
    SetWindowTextW(control, wide_text);
    // One paint beforehand lets objects that are created once and then kept come into being before
    // the table is filled.
    tick(1, 60);
    UpdateWindow(control);
    std::vector<HBRUSH> filler;
    make_brushes(filler, 1000000);
    // Makes sure that the filling got well under way before places are freed again.
    ASSERT_GT(filler.size(), 1000u);
    for (int i = 0; i < 100; ++i) {
        DeleteObject(filler.back());
        filler.pop_back();
    }
    for (int i = 0; i < 50; ++i) {
        InvalidateRect(control, nullptr, TRUE);
        UpdateWindow(control);
    }
    // Exactly the 100 freed places must be available again. A single object lost in the 50 paints
    // would leave 99.
    EXPECT_EQ(make_brushes(filler, 1000), 100u);
    for (HBRUSH brush : filler)
        DeleteObject(brush);
}

TEST_F(text_progress_bar_paint, a_paint_gives_the_device_context_its_font_back) {
    // A window of its own device context keeps what a paint leaves selected.
    WNDCLASSW own_dc = {};
    own_dc.style = CS_OWNDC;
    own_dc.lpfnWndProc = DefWindowProcW;
    own_dc.hInstance = GetModuleHandleW(nullptr);
    own_dc.lpszClassName = L"own_dc_bar";
    RegisterClassW(&own_dc);
    HWND window = CreateWindowExW(0, L"own_dc_bar", wide_text, WS_CHILD | WS_VISIBLE, 10, 10, width, height, parent,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    CTextProgressBar own_dc_bar;
    ASSERT_TRUE(own_dc_bar.SubclassWindow(window));
    HDC dc = GetDC(window);
    const HGDIOBJ font_before = GetCurrentObject(dc, OBJ_FONT);
    ASSERT_NE(font_before, parent.font);

    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font_before);
    ReleaseDC(window, dc);
    DestroyWindow(window);
}
