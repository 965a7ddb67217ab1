#pragma once
// CTextProgressBar: turns a STATIC control into an indeterminate progress bar.
// A block of the highlight colour slides left and right on a 10 ms timer, and
// the control's window text is drawn over it in two colours.
#include <atomic>
#include <cstdint>

#include "atl/atl_window_impl.h"

class CTextProgressBar : public CWindowImpl<CTextProgressBar> {
public:
    CTextProgressBar();

    BEGIN_MSG_MAP(CTextProgressBar)
        MESSAGE_HANDLER(WM_TIMER, OnTimerMessage)
        MESSAGE_HANDLER(WM_PAINT, OnPaintMessage)
    END_MSG_MAP()

    // Resets the bar, starts its timer (id 1, 10 ms) and repaints it all.
    void StartMarquee();

    LRESULT OnTimer(UINT_PTR timerId);
    LRESULT OnPaint();

    // The direction of the block, +1 right or -1 left, shared by every bar of
    // the process; StartMarquee leaves it as it is.
    static std::atomic<std::int32_t> s_marqueeDirection;

private:
    static const UINT_PTR marquee_timer_id = 1;

    void ResetToDefaults();
    void DrawTextPart(HDC dc, const RECT& part, COLORREF color, POINT origin, const RECT& inner, const wchar_t* text,
                      int length);

    LRESULT OnTimerMessage(UINT, WPARAM wParam, LPARAM, BOOL&) { return OnTimer(wParam); }
    LRESULT OnPaintMessage(UINT, WPARAM, LPARAM, BOOL&) { return OnPaint(); }

    std::int32_t m_alignment;
    std::int32_t m_position;
    std::int32_t m_rangeMin;
    std::int32_t m_rangeMax;
    std::int32_t m_blockPercent;
    COLORREF m_blockColor;
    COLORREF m_backgroundColor;
    COLORREF m_textColor;
    COLORREF m_blockTextColor;
};
