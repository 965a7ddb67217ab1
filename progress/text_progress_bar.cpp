#include "progress/text_progress_bar.h"

#include "progress/marquee_arithmetic.h"

std::atomic<std::int32_t> CTextProgressBar::s_marqueeDirection{1};

CTextProgressBar::CTextProgressBar() {
    ResetToDefaults();
}

void CTextProgressBar::ResetToDefaults() {
    m_alignment = 1;
    m_position = 0;
    m_rangeMin = 0;
    m_rangeMax = 100;
    m_blockPercent = 20;
    m_blockColor = GetSysColor(COLOR_HIGHLIGHT);
    m_backgroundColor = GetSysColor(COLOR_BTNFACE);
    m_textColor = GetSysColor(COLOR_WINDOWTEXT);
    m_blockTextColor = GetSysColor(COLOR_WINDOW);
}

void CTextProgressBar::StartMarquee() {
    // The position returns to 0 but the direction stays; if it was left at -1, the first tick
    // turns it and moves to 1.
    ResetToDefaults();
    SetTimer(marquee_timer_id, 10);
    InvalidateRect(nullptr, TRUE);
}

LRESULT CTextProgressBar::OnTimer(UINT_PTR timerId) {
    if (timerId == marquee_timer_id) {
        const marquee_step step = next_marquee_step(m_position, s_marqueeDirection.load(), m_rangeMin,
                                                    marquee_turning_point(m_blockPercent, m_rangeMax));
        if (step.storeDirection)
            s_marqueeDirection.store(step.direction);
        m_position = step.position;
    }
    InvalidateRect(nullptr, TRUE);
    return 0;
}

void CTextProgressBar::DrawTextPart(HDC dc, const RECT& part, COLORREF color, POINT origin, const RECT& inner,
                                    const wchar_t* text, int length) {
    HRGN region = CreateRectRgnIndirect(&part);
    // The device context keeps its own copy of the region, so the region can be deleted below, and
    // each call replaces the clip of the one before.
    SelectClipRgn(dc, region);
    SetTextColor(dc, color);
    ExtTextOutW(dc, origin.x, origin.y, ETO_CLIPPED, &inner, text, static_cast<UINT>(length), nullptr);
    DeleteObject(region);
}

LRESULT CTextProgressBar::OnPaint() {
    if (!GetUpdateRect(m_hWnd, nullptr, FALSE))
        return 0;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (!dc)
        return 0;

    RECT inner;
    GetClientRect(&inner);
    DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_ADJUST);
    const marquee_layout layout = marquee_bar_layout(inner, m_position, m_rangeMin, m_rangeMax, m_blockPercent);

    HBRUSH blockBrush = CreateSolidBrush(m_blockColor);
    HBRUSH backgroundBrush = CreateSolidBrush(m_backgroundColor);
    if (layout.hasLeft)
        FillRect(dc, &layout.left, backgroundBrush);
    FillRect(dc, &layout.block, blockBrush);
    if (layout.hasRight)
        FillRect(dc, &layout.right, backgroundBrush);
    DeleteObject(blockBrush);
    DeleteObject(backgroundBrush);

    // The previous font goes back before EndPaint: a device context kept
    // by its window must not hold on to the dialog's font.
    const HGDIOBJ previousFont =
        SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(GetParent(), WM_GETFONT, 0, 0)));
    // 256 characters with the terminator: a longer text is painted cut.
    wchar_t text[256] = {};
    const int length = GetWindowTextW(m_hWnd, text, 256);
    SIZE extent = {};
    GetTextExtentPoint32W(dc, text, length, &extent);
    const POINT origin = marquee_text_origin(inner, m_alignment, extent);

    SetBkMode(dc, TRANSPARENT);
    if (layout.hasLeft)
        DrawTextPart(dc, layout.left, m_textColor, origin, inner, text, length);
    DrawTextPart(dc, layout.block, m_blockTextColor, origin, inner, text, length);
    if (layout.hasRight)
        DrawTextPart(dc, layout.right, m_textColor, origin, inner, text, length);

    if (previousFont)
        SelectObject(dc, previousFont);
    EndPaint(m_hWnd, &paint);
    return 0;
}
