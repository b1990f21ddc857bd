/*
 * Draws a bordered picture as nine scene graph nodes that share one texture. The setters store the
 * picture or the border and ask for a repaint; updatePaintNode then gets the rectangles from
 * pieces(). A new picture rebuilds the nodes, while a new size or border only moves those that
 * exist.
 */
#include "flat_middle_border_image.h"

#include <QHash>
#include <QQmlFile>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

namespace {

// The few pictures these items show, each read once: a tile's glow is made
// anew every time the focus settles on it. Interface thread only.
QImage picture(const QUrl &source)
{
    static QHash<QUrl, QImage> read;
    const auto found = read.constFind(source);
    if (found != read.constEnd())
        return *found;
    const QImage image(QQmlFile::urlToLocalFileOrQrc(source));
    // A picture that could not be read is not kept, so a later request tries again.
    if (!image.isNull())
        read.insert(source, image);
    return image;
}

} // namespace

FlatMiddleBorderImage::FlatMiddleBorderImage(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void FlatMiddleBorderImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_image = source.isEmpty() ? QImage() : picture(source);
    if (!source.isEmpty() && m_image.isNull())
        qWarning() << "FlatMiddleBorderImage: cannot read" << source;
    m_imageChanged = true;
    update();
    emit sourceChanged();
}

void FlatMiddleBorderImage::setBorder(int border)
{
    if (border == m_border)
        return;
    m_border = border;
    update();
    emit borderChanged();
}

QList<std::pair<QRectF, QRectF>> FlatMiddleBorderImage::pieces(QSizeF picture, QRectF box, qreal border)
{
    // A null picture measures 0 × 0 and ends here too. Exactly two borders pass, with an empty
    // middle.
    if (border <= 0 || picture.width() < 2 * border || picture.height() < 2 * border || box.width() < 2 * border
        || box.height() < 2 * border)
        return {};
    // Columns and rows of the picture and of the box: border, middle, border.
    const qreal px[] = {0, border, picture.width() - border, picture.width()};
    const qreal py[] = {0, border, picture.height() - border, picture.height()};
    const qreal bx[] = {box.left(), box.left() + border, box.right() - border, box.right()};
    const qreal by[] = {box.top(), box.top() + border, box.bottom() - border, box.bottom()};
    // With a border of 38, a picture 100 wide splits at 38 and 62, and a box from 0 to 300 at 38
    // and 262: a middle of 24 is stretched to 224.
    QList<std::pair<QRectF, QRectF>> out;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            out.append({QRectF(QPointF(px[column], py[row]), QPointF(px[column + 1], py[row + 1])),
                        QRectF(QPointF(bx[column], by[row]), QPointF(bx[column + 1], by[row + 1]))});
        }
    }
    return out;
}

QSGNode *FlatMiddleBorderImage::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const auto parts = pieces(m_image.size(), boundingRect(), m_border);
    // With nothing to draw the nodes go as well; a box that grows again gets new ones from
    // m_image.
    if (parts.isEmpty() || m_imageChanged) {
        delete oldNode;
        oldNode = nullptr;
        m_imageChanged = false;
    }
    if (parts.isEmpty())
        return nullptr;
    QSGNode *root = oldNode;
    if (!root) {
        // The nine pieces share one texture, owned by the first of them.
        root = new QSGNode;
        QSGTexture *texture = window()->createTextureFromImage(m_image);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QSGImageNode *piece = window()->createImageNode();
            piece->setTexture(texture);
            // One owner only, so the texture is freed once, when the root goes with its children.
            piece->setOwnsTexture(i == 0);
            piece->setFiltering(i == kMiddle ? QSGTexture::Nearest : QSGTexture::Linear);
            root->appendChildNode(piece);
        }
    }
    // The children were added in the order of pieces(), which gives nine pairs or none, so each
    // pair meets its own node.
    QSGNode *child = root->firstChild();
    for (const auto &[from, to] : parts) {
        auto *piece = static_cast<QSGImageNode *>(child);
        piece->setSourceRect(from);
        piece->setRect(to);
        child = child->nextSibling();
    }
    return root;
}
