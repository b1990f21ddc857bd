#include "player_warmup.h"

#include "mpv_library.h"
#include "video_player.h"

#include <QQuickWindow>

namespace {

// libavfilter's colour source: no file, no network, the same yuv420p layout as
// the streams of a video site.
constexpr char kSyntheticClip[] = "av://lavfi:color=c=black:s=640x360:r=25:d=1,format=yuv420p";

bool s_done = false;
bool s_running = false;

} // namespace

PlayerWarmup::PlayerWarmup(QQuickItem *parent)
    : MpvVideoItem(parent)
{
    m_delay.setSingleShot(true);
    // After the screen's own first frames, which must not wait for this.
    m_delay.setInterval(400);
    connect(&m_delay, &QTimer::timeout, this, &PlayerWarmup::start);
    // Running is holding the warm-up's player.
    connect(this, &MpvVideoItem::playerChanged, this, &PlayerWarmup::runningChanged);
}

PlayerWarmup::~PlayerWarmup()
{
    if (player())
        s_running = false;
}

bool PlayerWarmup::done()
{
    return s_done;
}

void PlayerWarmup::itemChange(ItemChange change, const ItemChangeData &value)
{
    MpvVideoItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window) {
        // The player is one OK away: its library loads now, off this thread.
        MpvLibrary::preload();
        if (!s_done && !s_running)
            m_delay.start();
    }
}

void PlayerWarmup::start()
{
    // A screen already covered (OK came first) leaves it to the next one.
    if (s_done || s_running || !window() || !isVisible() || VideoPlayer::headlessByDefault())
        return;
    // Without OpenGL there is nothing to compile: libmpv's software renderer draws the picture.
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        return;
    s_running = true;
    auto *warmPlayer = new VideoPlayer(false, this);
    setPlayer(warmPlayer);
    warmPlayer->open(QString::fromLatin1(kSyntheticClip), this, [this](const QString &error) {
        if (!error.isEmpty())
            return finish();
        // The first frame is decoded; two swaps later it has been drawn.
        m_framesLeft = 2;
        m_frames = connect(
            window(), &QQuickWindow::frameSwapped, this,
            [this] {
            if (--m_framesLeft <= 0)
                finish();
            },
            Qt::QueuedConnection);
        update();
    });
}

void PlayerWarmup::finish()
{
    disconnect(m_frames);
    VideoPlayer *warmPlayer = player();
    if (!warmPlayer)
        return;
    s_done = true;
    s_running = false;
    setPlayer(nullptr);
    warmPlayer->dispose();
    warmPlayer->deleteLater();
    emit finishedChanged();
}
