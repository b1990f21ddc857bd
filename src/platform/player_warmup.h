#pragma once

#include "mpv_video_item.h"

#include <QTimer>

// Draws one synthetic black frame through a real player, once per run, so that
// the OpenGL programs a stream needs are compiled (and land in the driver's
// shader cache) before the user asks for a stream. With a software renderer
// that compilation is the largest part of the wait between OK and the first
// picture. Place it, small and nearly transparent, on a screen that comes just
// before the player (the detail screen). Once in a window it starts loading
// libmpv on a worker thread; the frame follows a moment after it is shown,
// lets go of its player as soon as the frame is drawn, and does nothing when
// players are headless.
class PlayerWarmup : public MpvVideoItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PlayerWarmup(QQuickItem *parent = nullptr);
    ~PlayerWarmup() override;

    // Whether a warm-up has drawn its frame in this process.
    static bool done();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void start();
    void finish();

    QTimer m_delay;
    QMetaObject::Connection m_frames;
    int m_framesLeft = 0;
};
