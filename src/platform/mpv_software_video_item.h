#pragma once

#include "video_player.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QThread>
#include <QtQml/qqmlregistration.h>

#include <memory>

class SoftwareFrameRenderer;

// The picture of a VideoPlayer when the scene graph draws without OpenGL (the
// software renderer): libmpv's software renderer draws each new frame into an
// image on a thread of its own, at the video's size or the item's, whichever is
// smaller, and the item shows it scaled and letterboxed to the video's aspect
// ratio, black where there is no picture. A picture shape that covers the item
// (filled or stretched) is drawn in the item's shape instead. Otherwise the same as MpvVideoItem:
// the stream loads once the item has a render context for the player.
class MpvSoftwareVideoItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(VideoPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)

public:
    explicit MpvSoftwareVideoItem(QQuickItem *parent = nullptr);
    ~MpvSoftwareVideoItem() override;

    VideoPlayer *player() const { return m_player; }
    void setPlayer(VideoPlayer *player);

signals:
    void playerChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // Gives the renderer the core the player draws with now (none when disposed).
    void followPlayer();
    void sendSizes();
    void showFrame(quint64 coreSerial, const QImage &frame);

    friend class SoftwareFrameRenderer;

    QPointer<VideoPlayer> m_player;
    QMetaObject::Connection m_releasedConnection;
    QMetaObject::Connection m_videoSizeConnection;
    QMetaObject::Connection m_shapeConnection;
    quint64 m_coreSerial = 0;
    QThread m_thread;
    SoftwareFrameRenderer *m_renderer; // lives on m_thread
    QImage m_frame;
    bool m_frameChanged = false;
};
