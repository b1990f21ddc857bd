#include "mpv_video_item.h"

#include "display_scale.h"

#include "mpv_library.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QtQuick/qquickopenglutils.h>

#include <atomic>

// Lives on the GUI thread; libmpv and the render thread post to it.
class FrameRelay : public QObject {
public:
    explicit FrameRelay(MpvVideoItem *item)
        : m_item(item)
    {
    }

    // Any thread: a new frame is ready (or the picture must be redrawn).
    void postUpdate()
    {
        if (!m_updateQueued.exchange(true))
            QMetaObject::invokeMethod(
                this, [this] { update(); }, Qt::QueuedConnection);
    }

    // Render thread: the render context for that core exists (or could not be made).
    void postRenderContext(quint64 coreSerial, bool ok)
    {
        QMetaObject::invokeMethod(
            this,
            [this, coreSerial, ok] {
            if (m_item && m_item->player())
                m_item->player()->renderContextReady(coreSerial, ok);
            },
            Qt::QueuedConnection);
    }

private:
    void update()
    {
        m_updateQueued = false;
        if (m_item)
            m_item->update();
    }

    QPointer<MpvVideoItem> m_item;
    std::atomic<bool> m_updateQueued{false};
};

namespace {

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

void onFrameReady(void *relay)
{
    static_cast<FrameRelay *>(relay)->postUpdate();
}

// Runs on the render thread with the scene graph's OpenGL context current.
class MpvRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit MpvRenderer(std::shared_ptr<FrameRelay> relay)
        : m_relay(std::move(relay))
    {
    }
    ~MpvRenderer() override { releaseContext(); }

    // The GUI thread waits meanwhile, so reading the item and the player is safe.
    void synchronize(QQuickFramebufferObject *item) override
    {
        m_size = static_cast<MpvVideoItem *>(item)->framebufferSize();
        if (framebufferObject() && framebufferObject()->size() != m_size)
            invalidateFramebufferObject();
        VideoPlayer *player = static_cast<MpvVideoItem *>(item)->player();
        std::shared_ptr<MpvCore> wanted = player ? player->renderCore() : nullptr;
        if (wanted == m_core)
            return;
        releaseContext();
        if (!wanted)
            return;
        m_core = std::move(wanted);
        mpv_opengl_init_params glInit{&procAddress, nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        const bool ok = mpv().render_context_create(&m_context, m_core->handle(), params) >= 0;
        if (ok)
            mpv().render_context_set_update_callback(m_context, &onFrameReady, m_relay.get());
        else
            m_context = nullptr; // keep m_core: no retry on every frame
        m_relay->postRenderContext(m_core->serial(), ok);
    }

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &logicalSize) override
    {
        return new QOpenGLFramebufferObject(m_size.isEmpty() ? logicalSize : m_size);
    }

    void render() override
    {
        QOpenGLFramebufferObject *fbo = framebufferObject();
        if (m_context) {
            mpv_opengl_fbo target{int(fbo->handle()), fbo->width(), fbo->height(), 0};
            int flipY = 0; // upright with an unmirrored framebuffer on Qt 6
            int block = 0; // never hold up the scene graph waiting for a frame's time
            mpv_render_param params[] = {
                {MPV_RENDER_PARAM_OPENGL_FBO, &target},
                {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                {MPV_RENDER_PARAM_INVALID, nullptr},
            };
            mpv().render_context_render(m_context, params);
        } else {
            QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
        }
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    // Frees the render context here, on the render thread, before the core may go.
    void releaseContext()
    {
        if (m_context) {
            mpv().render_context_free(m_context);
            m_context = nullptr;
        }
        m_core.reset();
    }

    std::shared_ptr<FrameRelay> m_relay;
    std::shared_ptr<MpvCore> m_core;
    mpv_render_context *m_context = nullptr;
    QSize m_size;
};

} // namespace

MpvVideoItem::MpvVideoItem(QQuickItem *parent)
    : QQuickFramebufferObject(parent)
    , m_relay(new FrameRelay(this), [](FrameRelay *relay) { relay->deleteLater(); })
{
    // Sized by framebufferSize(): Qt's own sizing leaves out the interface's scale.
    setTextureFollowsItemSize(false);
    connect(DisplayScale::instance(), &DisplayScale::factorChanged, this, &QQuickItem::update);
}

MpvVideoItem::~MpvVideoItem() = default;

void MpvVideoItem::setPlayer(VideoPlayer *player)
{
    if (player == m_player)
        return;
    disconnect(m_releasedConnection);
    m_player = player;
    if (player) {
        // A disposed player's core is let go at the next synchronisation.
        m_releasedConnection = connect(player, &VideoPlayer::released, this, &QQuickItem::update);
    }
    update();
    emit playerChanged();
}

QQuickFramebufferObject::Renderer *MpvVideoItem::createRenderer() const
{
    return new MpvRenderer(m_relay);
}

QSize MpvVideoItem::framebufferSize() const
{
    return (size() * DisplayScale::devicePixelsPerLogical(this)).toSize().expandedTo(QSize(1, 1));
}

void MpvVideoItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickFramebufferObject::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}
