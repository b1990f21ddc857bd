#include "mpv_software_video_item.h"

#include "display_scale.h"
#include "mpv_library.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGTexture>

#include <atomic>
#include <cstdlib>

// Owns the render context of one core at a time; everything but the update
// callback runs on the item's thread.
class SoftwareFrameRenderer : public QObject {
public:
    explicit SoftwareFrameRenderer(MpvSoftwareVideoItem *item)
        : m_item(item)
    {
    }
    ~SoftwareFrameRenderer() override { release(); }

    void setCore(const std::shared_ptr<MpvCore> &core)
    {
        release();
        if (!core)
            return;
        m_core = core;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        const bool ok = mpv().render_context_create(&m_context, m_core->handle(), params) >= 0;
        if (ok)
            mpv().render_context_set_update_callback(m_context, &SoftwareFrameRenderer::onUpdate, this);
        else
            m_context = nullptr;
        const quint64 serial = m_core->serial();
        QMetaObject::invokeMethod(
            m_item,
            [item = m_item, serial, ok] {
            if (item->player())
                item->player()->renderContextReady(serial, ok);
            },
            Qt::QueuedConnection);
    }

    // The video's display size, as the player knows it (the core must not be
    // asked from this thread: it may be waiting for a frame drawn here), the
    // largest picture worth drawing, the item's size in pixels, and whether
    // the picture covers the whole item (cropped to fill, or stretched).
    void setSizes(QSize videoSize, QSize limit, bool coversItem)
    {
        m_videoSize = videoSize;
        m_limit = limit;
        m_coversItem = coversItem;
    }

private:
    // Any of libmpv's threads: a frame is due (or the picture must be redrawn).
    static void onUpdate(void *self)
    {
        auto *renderer = static_cast<SoftwareFrameRenderer *>(self);
        if (!renderer->m_renderQueued.exchange(true))
            QMetaObject::invokeMethod(
                renderer, [renderer] { renderer->render(); }, Qt::QueuedConnection);
    }

    void render()
    {
        m_renderQueued = false;
        if (!m_context || !(mpv().render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME))
            return;
        const QSize size = pictureSize();
        if (size.isEmpty())
            return;
        QImage frame = alignedImage(size);
        int target[2] = {size.width(), size.height()};
        size_t stride = size_t(frame.bytesPerLine());
        int block = 0; // the frame is shown as soon as it is drawn
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SW_SIZE, target},
            {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("bgr0")}, // QImage::Format_RGB32's bytes
            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
            {MPV_RENDER_PARAM_SW_POINTER, frame.bits()},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (mpv().render_context_render(m_context, params) < 0)
            return;
        // libmpv leaves the padding byte of "bgr0" at zero, where Format_RGB32
        // wants 0xff. Drawn as it is, the picture is transparent wherever the
        // window has an alpha channel (a Wayland surface), though X11 shows it.
        for (int y = 0; y < size.height(); ++y) {
            auto *pixel = reinterpret_cast<quint32 *>(frame.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                pixel[x] |= 0xff000000u;
        }
        QMetaObject::invokeMethod(
            m_item, [item = m_item, serial = m_core->serial(), frame] { item->showFrame(serial, frame); },
            Qt::QueuedConnection);
    }

    // The video's display size, scaled down (aspect kept) to fit the limit (a
    // picture larger than the item would only be scaled down again); the
    // limit itself while the video's size is unknown, libmpv letterboxing the
    // picture in it.
    QSize pictureSize() const
    {
        if (m_videoSize.isEmpty())
            return m_limit;
        // A picture that covers the item is drawn in the item's shape, for
        // libmpv to crop or stretch the video into: about the video's
        // resolution, and no larger than the item.
        if (m_coversItem && !m_limit.isEmpty()) {
            const QSize covering = m_limit.scaled(m_videoSize, Qt::KeepAspectRatioByExpanding);
            return covering.width() > m_limit.width() ? m_limit : covering;
        }
        if (m_limit.isEmpty() || (m_videoSize.width() <= m_limit.width() && m_videoSize.height() <= m_limit.height()))
            return m_videoSize;
        return m_videoSize.scaled(m_limit, Qt::KeepAspectRatio);
    }

    // Lines and start on 64-byte boundaries, which libmpv's converters want;
    // otherwise it draws into a copy of its own.
    static QImage alignedImage(QSize size)
    {
        const qsizetype stride = (qsizetype(size.width()) * 4 + 63) / 64 * 64;
        void *data = std::aligned_alloc(64, size_t(stride * size.height()));
        if (!data)
            return QImage(size, QImage::Format_RGB32);
        return QImage(
            static_cast<uchar *>(data), size.width(), size.height(), stride, QImage::Format_RGB32,
            [](void *bits) { std::free(bits); }, data);
    }

    // Frees the render context before the core may go.
    void release()
    {
        if (m_context) {
            mpv().render_context_free(m_context);
            m_context = nullptr;
        }
        m_core.reset();
    }

    MpvSoftwareVideoItem *m_item;
    std::shared_ptr<MpvCore> m_core;
    mpv_render_context *m_context = nullptr;
    QSize m_videoSize;
    QSize m_limit;
    bool m_coversItem = false;
    std::atomic<bool> m_renderQueued{false};
};

MpvSoftwareVideoItem::MpvSoftwareVideoItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_renderer(new SoftwareFrameRenderer(this))
{
    setFlag(ItemHasContents, true);
    m_renderer->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("video frames"));
    m_thread.start();
    // Frames are drawn at the pixels the item fills, which the interface's scale sets.
    connect(DisplayScale::instance(), &DisplayScale::factorChanged, this, &MpvSoftwareVideoItem::sendSizes);
}

MpvSoftwareVideoItem::~MpvSoftwareVideoItem()
{
    m_thread.quit();
    m_thread.wait();
    delete m_renderer; // frees the render context, then lets go of the core
}

void MpvSoftwareVideoItem::setPlayer(VideoPlayer *player)
{
    if (player == m_player)
        return;
    disconnect(m_releasedConnection);
    disconnect(m_videoSizeConnection);
    disconnect(m_shapeConnection);
    m_player = player;
    if (player) {
        // A disposed player's core is let go at once.
        m_releasedConnection = connect(player, &VideoPlayer::released, this, &MpvSoftwareVideoItem::followPlayer);
        m_videoSizeConnection = connect(player, &VideoPlayer::videoSizeChanged, this, &MpvSoftwareVideoItem::sendSizes);
        m_shapeConnection = connect(player, &VideoPlayer::pictureShapeChanged, this, &MpvSoftwareVideoItem::sendSizes);
    }
    followPlayer();
    emit playerChanged();
}

void MpvSoftwareVideoItem::followPlayer()
{
    std::shared_ptr<MpvCore> core = m_player ? m_player->renderCore() : nullptr;
    const quint64 serial = core ? core->serial() : 0;
    if (serial == m_coreSerial)
        return;
    m_coreSerial = serial;
    showFrame(serial, QImage());
    sendSizes();
    QMetaObject::invokeMethod(
        m_renderer, [renderer = m_renderer, core] { renderer->setCore(core); }, Qt::QueuedConnection);
}

void MpvSoftwareVideoItem::sendSizes()
{
    const qreal ratio = DisplayScale::devicePixelsPerLogical(this);
    const QSize limit = (size() * ratio).toSize();
    const QSize videoSize = m_player ? m_player->videoSize() : QSize();
    const VideoPlayer::PictureShape shape = m_player ? m_player->pictureShape() : VideoPlayer::OriginalShape;
    const bool coversItem = shape == VideoPlayer::FillShape || shape == VideoPlayer::StretchShape;
    QMetaObject::invokeMethod(
        m_renderer,
        [renderer = m_renderer, videoSize, limit, coversItem] { renderer->setSizes(videoSize, limit, coversItem); },
        Qt::QueuedConnection);
}

void MpvSoftwareVideoItem::showFrame(quint64 coreSerial, const QImage &frame)
{
    // A frame of a core let go meanwhile is not shown.
    if (coreSerial != m_coreSerial)
        return;
    m_frame = frame;
    m_frameChanged = true;
    update();
}

void MpvSoftwareVideoItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        sendSizes();
        update();
    }
}

void MpvSoftwareVideoItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || (change == ItemSceneChange && value.window))
        sendSizes();
}

QSGNode *MpvSoftwareVideoItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // Black over the whole item, the picture on top.
    auto *background = static_cast<QSGRectangleNode *>(oldNode);
    if (!background) { // the first frame, or the scene graph was let go meanwhile
        background = window()->createRectangleNode();
        background->setColor(Qt::black);
        m_frameChanged = true;
    }
    background->setRect(boundingRect());

    auto *picture = static_cast<QSGImageNode *>(background->firstChild());
    if (m_frameChanged) {
        m_frameChanged = false;
        QSGTexture *texture = m_frame.isNull() ? nullptr : window()->createTextureFromImage(m_frame);
        if (texture && picture) {
            // The node owns its texture; the one it replaces goes here.
            QSGTexture *previous = picture->texture();
            picture->setOwnsTexture(false);
            picture->setTexture(texture);
            picture->setOwnsTexture(true);
            delete previous;
        } else if (texture) {
            // The texture first: the software renderer reads it as the node comes in.
            picture = window()->createImageNode();
            picture->setTexture(texture);
            picture->setOwnsTexture(true);
            picture->setFiltering(QSGTexture::Linear);
            background->appendChildNode(picture);
        } else {
            delete picture;
            picture = nullptr;
        }
    }
    if (picture) {
        // Letterboxed: the whole picture, centred, as large as fits.
        const QSizeF shown = QSizeF(m_frame.size()).scaled(size(), Qt::KeepAspectRatio);
        picture->setRect(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown));
    }
    return background;
}
