#include "rounded_picture.h"

#include "display_scale.h"

#include "memory_trim.h"
#include "picture_header.h"

#include <QBuffer>
#include <QCache>
#include <QCoreApplication>
#include <QImageReader>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QThread>
#include <QThreadPool>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

namespace {

// Pictures shown recently, for a card built again (a row scrolled far away and
// back) to show its poster at once, without a request and without the loading
// pulse: each file by source, and each cut by source, pixel size and radius.
// A cut an item still shows shares its pixels with the entry, so the bounds
// count mostly what no item shows any more. Interface thread only.
constexpr qsizetype kFilesKiB = 8 * 1024;
constexpr qsizetype kCutsKiB = 24 * 1024;

QCache<QUrl, QByteArray> &recentFiles()
{
    static QCache<QUrl, QByteArray> files(kFilesKiB);
    return files;
}

QCache<QString, QImage> &recentCuts()
{
    static QCache<QString, QImage> cuts(kCutsKiB);
    return cuts;
}

QString cutKey(const QUrl &source, QSize size, const RoundedPicture::Cut &cut)
{
    return QStringLiteral("%1x%2r%3%4b%5")
               .arg(size.width())
               .arg(size.height())
               .arg(cut.radius)
               .arg(cut.topAligned ? QStringLiteral("t") : QString())
               .arg(cut.brightness)
           + QStringLiteral("f%1").arg(cut.fadeEdge) + cut.fadeColor.name(QColor::HexArgb)
           + cut.fadeMiddle.name(QColor::HexArgb) + cut.groundColor.name() + u' ' + source.toString();
}

// From the middle of `edge` across the box to the opposite edge.
std::optional<std::pair<QPointF, QPointF>> fadeLine(const QRectF &box, int edge)
{
    switch (edge) {
    case Qt::LeftEdge:
        return std::pair(box.topLeft(), box.topRight());
    case Qt::RightEdge:
        return std::pair(box.topRight(), box.topLeft());
    case Qt::TopEdge:
        return std::pair(box.topLeft(), box.bottomLeft());
    case Qt::BottomEdge:
        return std::pair(box.bottomLeft(), box.topLeft());
    default:
        return std::nullopt;
    }
}

qsizetype kibOf(qsizetype bytes)
{
    return qMax<qsizetype>(1, bytes / 1024);
}

// A screen-wide cut would push out the posters of whole rows: it is made again
// when needed instead.
bool keptAmongRecentCuts(const QImage &cut)
{
    return kibOf(cut.sizeInBytes()) <= kCutsKiB / 4;
}

// Pictures are cut on threads of their own, never on Qt's global pool: the
// software renderer's fills wait for threads of that pool, so a slow decode
// there would hold up every frame. One thread short of the processor count
// leaves one for the interface and the renderer.
QThreadPool &cutPool()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

// The file, read by a decoder that stops at its next read once the cut is no
// longer wanted (its item gone, or another picture or size asked for).
class CancellableBuffer : public QBuffer {
public:
    explicit CancellableBuffer(const std::atomic<bool> *cancelled)
        : m_cancelled(cancelled)
    {
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_cancelled && m_cancelled->load(std::memory_order_relaxed))
            return -1;
        return QBuffer::readData(data, maxSize);
    }

private:
    const std::atomic<bool> *m_cancelled;
};

} // namespace

RoundedPicture::RoundedPicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    // The window's pixels per logical pixel changed: cut again for the new size.
    connect(DisplayScale::instance(), &DisplayScale::factorChanged, this, &RoundedPicture::decode);
}

RoundedPicture::~RoundedPicture()
{
    cancelCut();
    MemoryTrim::released(m_data.size() + m_image.sizeInBytes());
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void RoundedPicture::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    if (isComponentComplete())
        fetch();
}

void RoundedPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cut.radius))
        return;
    m_cut.radius = radius;
    emit radiusChanged();
    decode();
}

void RoundedPicture::setTopAligned(bool topAligned)
{
    if (topAligned == m_cut.topAligned)
        return;
    m_cut.topAligned = topAligned;
    emit topAlignedChanged();
    decode();
}

void RoundedPicture::setBrightness(qreal brightness)
{
    brightness = std::clamp<qreal>(brightness, 0, 1);
    if (qFuzzyCompare(brightness, m_cut.brightness))
        return;
    m_cut.brightness = brightness;
    emit brightnessChanged();
    decode();
}

void RoundedPicture::setGroundColor(const QColor &color)
{
    if (color == m_cut.groundColor)
        return;
    m_cut.groundColor = color;
    emit groundColorChanged();
    decode();
}

void RoundedPicture::setFadeEdge(int edge)
{
    if (edge == m_cut.fadeEdge)
        return;
    m_cut.fadeEdge = edge;
    emit fadeChanged();
    decode();
}

void RoundedPicture::setFadeColor(const QColor &color)
{
    if (color == m_cut.fadeColor)
        return;
    m_cut.fadeColor = color;
    emit fadeChanged();
    decode();
}

void RoundedPicture::setFadeMiddle(const QColor &color)
{
    if (color == m_cut.fadeMiddle)
        return;
    m_cut.fadeMiddle = color;
    emit fadeChanged();
    decode();
}

void RoundedPicture::componentComplete()
{
    QQuickItem::componentComplete();
    fetch();
}

void RoundedPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        decode();
}

void RoundedPicture::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void RoundedPicture::fetch()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    ++m_decodeSerial; // a cut of the previous picture still under way is dropped
    cancelCut();
    MemoryTrim::released(m_data.size() + m_image.sizeInBytes());
    m_data.clear();
    if (!m_image.isNull() || m_imageOnTexture) {
        m_image = QImage();
        m_imageOnTexture = false;
        m_imageChanged = true;
        update();
    }
    if (m_source.isEmpty())
        return setStatus(Null);
    setStatus(Loading);
    if (const QByteArray *file = recentFiles().object(m_source)) {
        m_data = *file;
        return decode();
    }
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return setStatus(Error);
    QNetworkReply *reply = engine->networkAccessManager()->get(QNetworkRequest(m_source));
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return setStatus(Error);
        m_data = reply->readAll();
        recentFiles().insert(m_source, new QByteArray(m_data), kibOf(m_data.size()));
        decode();
    });
}

void RoundedPicture::decode()
{
    const qreal ratio = DisplayScale::devicePixelsPerLogical(this);
    const QSize size = (this->size() * ratio).toSize();
    if (m_data.isEmpty() || size.isEmpty())
        return; // the cut follows the picture or the size, whichever comes last
    const quint64 serial = ++m_decodeSerial;
    Cut cut = m_cut;
    cut.radius *= ratio;
    const QString key = cutKey(m_source, size, cut);
    cancelCut();
    if (const QImage *cut = recentCuts().object(key))
        return show(*cut);
    m_cutCancelled = std::make_shared<std::atomic<bool>>(false);
    cutPool().start(
        [self = QPointer<RoundedPicture>(this), data = m_data, size, cut, serial, key, cancelled = m_cutCancelled] {
        if (*cancelled)
            return; // dropped while it waited for a thread
        const QImage image = cutOut(data, size, cut, cancelled.get());
        if (*cancelled)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, image, serial, key] {
            if (!self || self->m_decodeSerial != serial)
                return;
            if (image.isNull())
                return self->setStatus(Error);
            if (keptAmongRecentCuts(image))
                recentCuts().insert(key, new QImage(image), kibOf(image.sizeInBytes()));
            self->show(image);
            },
            Qt::QueuedConnection);
    });
}

void RoundedPicture::cancelCut()
{
    if (m_cutCancelled)
        *m_cutCancelled = true;
    m_cutCancelled.reset();
}

void RoundedPicture::show(const QImage &cut)
{
    m_image = cut;
    m_imageOnTexture = false;
    m_imageChanged = true;
    update();
    setStatus(Ready);
}

QImage RoundedPicture::cutOut(const QByteArray &data, QSize size, const Cut &cut, const std::atomic<bool> *cancelled)
{
    if (size.isEmpty())
        return {};
    // A picture that announces too many pixels is not decoded at all: even decoded
    // scaled down, every row of it is read.
    const QByteArrayView head = QByteArrayView(data).first(std::min(data.size(), PictureHeader::kMaxHeaderBytes));
    if (PictureHeader::refuses(PictureHeader::inspect(head), head.size(), true))
        return {};
    CancellableBuffer buffer(cancelled);
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Decoded straight at the size that covers the item, where the format can.
    const QSize original = reader.size();
    // The same bound for the formats the header reader does not know.
    if (original.isValid() && qint64(original.width()) * original.height() > PictureHeader::kMaxPixels)
        return {};
    if (original.isValid() && !original.isEmpty()) {
        const qreal scale = std::max(qreal(size.width()) / original.width(), qreal(size.height()) / original.height());
        // Enlarged only below, and only the part that shows.
        if (scale < 1)
            reader.setScaledSize(QSize(qCeil(original.width() * scale), qCeil(original.height() * scale)));
    }
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    // The part of the picture that covers the item (its middle, or its top), at
    // the item's size: a small picture is enlarged only where it shows.
    const qreal scale = std::max(qreal(size.width()) / picture.width(), qreal(size.height()) / picture.height());
    const QSizeF shown(size.width() / scale, size.height() / scale);
    const QRectF part(
        QPointF((picture.width() - shown.width()) / 2, cut.topAligned ? 0 : (picture.height() - shown.height()) / 2),
        shown);
    const QImage covering = picture.copy(part.toAlignedRect().intersected(picture.rect()))
                                .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const QRectF whole(QPointF(0, 0), QSizeF(size));
    const bool square = cut.radius <= 0;
    // Without round corners the picture is opaque: drawn as a copy, not a blend.
    QImage result(size, square ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    result.fill(square ? Qt::black : Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(covering);
    if (square)
        painter.drawRect(whole);
    else
        painter.drawRoundedRect(whole, cut.radius, cut.radius);
    if (cut.brightness < 1) {
        // The ground over the picture only, so the corners stay transparent.
        QColor ground = cut.groundColor;
        ground.setAlphaF(1 - cut.brightness);
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(whole, ground);
    }
    if (const auto from = fadeLine(whole, cut.fadeEdge)) {
        QLinearGradient fade(from->first, from->second);
        fade.setColorAt(0, cut.fadeColor);
        fade.setColorAt(0.5, cut.fadeMiddle);
        fade.setColorAt(1, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(whole, fade);
    }
    return result;
}

QSGNode *RoundedPicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (m_imageChanged || !node) {
        delete node;
        node = nullptr;
        m_imageChanged = false;
        if (m_image.isNull()) {
            // Given to a texture and its node gone since (the item left the
            // window, or the window its graphics): cut it again.
            if (m_imageOnTexture)
                QMetaObject::invokeMethod(this, &RoundedPicture::decode, Qt::QueuedConnection);
            return nullptr;
        }
        node = window()->createImageNode();
        node->setTexture(window()->createTextureFromImage(m_image));
        node->setOwnsTexture(true);
        // A GPU's texture keeps the pixels itself: the item's copy of a cut
        // that no cache shares would double a screen-wide picture. The
        // software renderer draws from those very pixels, so they stay.
        m_imageOnTexture = !keptAmongRecentCuts(m_image)
                           && window()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
        if (m_imageOnTexture)
            m_image = QImage();
    }
    // The cut has the item's device pixels: unless something scales the item,
    // it is drawn as a copy. Filtered, the software renderer would resample
    // every pixel of it in every frame.
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    node->setRect(boundingRect());
    return node;
}
