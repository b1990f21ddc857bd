/*
 * Drives a looping scroll offset from two timers. Showing the line rewinds the offset and arms a
 * single-shot delay, whose timeout starts the repeating timer that calls step(); hiding stops
 * both. The widths are read afresh on each tick, so a new layout takes effect without a restart.
 */
#include "marquee_text_state.h"

namespace {
constexpr int kStartDelayMs = 500;
constexpr int kTickMs = 40;
constexpr double kStepPx = 2.0;
} // namespace

MarqueeTextState::MarqueeTextState(QObject *parent)
    : QObject(parent)
{
    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(kStartDelayMs);
    connect(&m_startTimer, &QTimer::timeout, this, [this] {
        if (m_shown)
            startScrolling();
    });
    m_scrollTimer.setInterval(kTickMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &MarqueeTextState::step);
}

void MarqueeTextState::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    if (shown) {
        setOffset(0);
        m_startTimer.start();
    } else {
        m_startTimer.stop();
        if (m_scrollTimer.isActive()) {
            m_scrollTimer.stop();
            emit scrollingChanged();
        }
    }
    emit shownChanged();
}

void MarqueeTextState::setViewWidth(double width)
{
    if (qFuzzyCompare(m_viewWidth, width))
        return;
    m_viewWidth = width;
    emit extentChanged();
}

void MarqueeTextState::setContentWidth(double width)
{
    if (qFuzzyCompare(m_contentWidth, width))
        return;
    m_contentWidth = width;
    emit extentChanged();
}

void MarqueeTextState::setOffset(double offset)
{
    if (m_offset == offset)
        return;
    m_offset = offset;
    emit offsetChanged();
}

void MarqueeTextState::startScrolling()
{
    // Calling start() on a running timer only restarts its interval, so the signal is sent just
    // when the state flips.
    const bool wasActive = m_scrollTimer.isActive();
    m_scrollTimer.start();
    if (!wasActive)
        emit scrollingChanged();
}

void MarqueeTextState::step()
{
    // Not shown, or not laid out yet.
    if (!m_shown || m_viewWidth <= 0)
        return;
    const double max = m_contentWidth - m_viewWidth;
    if (max <= 0)
        return;
    const double next = m_offset + kStepPx;
    // Content 300 wide in a view of 200 gives max 100: counting from 0, offset 98 is the last one
    // shown, since 100 wraps to 0.
    setOffset(next >= max ? 0 : next);
}
