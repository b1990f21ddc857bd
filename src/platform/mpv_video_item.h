#pragma once

#include "video_player.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class FrameRelay;

// The picture of a VideoPlayer: libmpv draws into this item's framebuffer through
// its OpenGL render API, letterboxed to the video's aspect ratio, black where there
// is no picture. Showing a (not headless) player here is what lets it load its
// stream, so the item must be in a shown window, with a size, while the player
// initialises (hidden or transparent is fine). One item per player: libmpv draws to
// one place only. The framebuffer has the device pixels the item covers, the
// interface's scale included, so a 4K screen gets a 4K picture.
class MpvVideoItem : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(VideoPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)

public:
    explicit MpvVideoItem(QQuickItem *parent = nullptr);
    ~MpvVideoItem() override;

    VideoPlayer *player() const { return m_player; }
    void setPlayer(VideoPlayer *player);

    Renderer *createRenderer() const override;
    // The framebuffer's size for the item's size and the interface's scale.
    QSize framebufferSize() const;

signals:
    void playerChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QPointer<VideoPlayer> m_player;
    QMetaObject::Connection m_releasedConnection;
    // Outlives the item until the renderer has freed its render context: libmpv's
    // callbacks reach the GUI thread through it.
    std::shared_ptr<FrameRelay> m_relay;
};
