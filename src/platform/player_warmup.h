#pragma once

#include "mpv_video_item.h"

#include <QTimer>

// Draws one synthetic black frame through a real player, once per run, so that
// the OpenGL programs a stream needs are compiled (and land in the driver's
// shader cache) before the user asks for a stream. With a software renderer
// that compilation is the largest part of the wait between OK and the first
// picture. Place it, small and under an opaque background, on a screen that
// comes just before the player (the detail screen), drawn as the player screen
// draws its picture (inside a clip, fully opaque): the driver compiles for each
// such combination anew. Once in a window it starts loading libmpv on a worker
// thread; the frame follows a moment after it is shown, it lets go of its
// player as soon as the frame is drawn, and it does nothing when players are
// headless.
class PlayerWarmup : public MpvVideoItem {
    Q_OBJECT
    QML_ELEMENT
    // True once a warm-up has drawn its frame in this process, from the start
    // for every warm-up after the first.
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)
    // True from the moment this warm-up starts its player to the frame drawn.
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    explicit PlayerWarmup(QQuickItem *parent = nullptr);
    ~PlayerWarmup() override;

    // Whether a warm-up has drawn its frame in this process.
    static bool done();
    bool finished() const { return done(); }
    bool isRunning() const { return player() != nullptr; }

signals:
    void finishedChanged();
    void runningChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void start();
    void finish();

    QTimer m_delay;
    QMetaObject::Connection m_frames;
    int m_framesLeft = 0;
};
