#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The announcement line's scrolling: half a second after the line is shown it
// moves its offset 2 px every 40 ms until the end of the content reaches the
// right edge, then starts over at 0. Content that fits stands still. The
// timers belong to the line and stop when it is hidden or destroyed.
class MarqueeTextState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The line is on screen; false stops the scrolling.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // The strip's visible width and its content's width.
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY extentChanged)
    Q_PROPERTY(double contentWidth READ contentWidth WRITE setContentWidth NOTIFY extentChanged)
    // The scroll position the strip shows, in pixels from its start.
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(bool scrolling READ scrolling NOTIFY scrollingChanged)

public:
    explicit MarqueeTextState(QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    void setShown(bool shown);
    double viewWidth() const { return m_viewWidth; }
    void setViewWidth(double width);
    double contentWidth() const { return m_contentWidth; }
    void setContentWidth(double width);
    double offset() const { return m_offset; }
    void setOffset(double offset);
    bool scrolling() const { return m_scrollTimer.isActive(); }

    // Restarts the 40 ms scroll timer.
    Q_INVOKABLE void startScrolling();
    // One tick of the scroll timer.
    Q_INVOKABLE void step();

signals:
    void shownChanged();
    void extentChanged();
    void offsetChanged();
    void scrollingChanged();

private:
    bool m_shown = false;
    double m_viewWidth = 0;
    double m_contentWidth = 0;
    double m_offset = 0;
    QTimer m_startTimer;
    QTimer m_scrollTimer;
};
