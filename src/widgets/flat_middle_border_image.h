#pragma once

#include <QImage>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A border image whose middle is one colour: the four corners of `source` at
// `border` × `border`, its edges stretched between them, and its middle (one
// colour in such pictures) stretched unfiltered. For glows and shadows of a
// box: a BorderImage filters its middle too, and the software renderer then
// resamples every pixel under the box in each frame that repaints it, where
// an unfiltered colour is a plain blend.
//
//     FlatMiddleBorderImage { anchors.fill: parent; anchors.margins: -30
//                             source: "qrc:/glow.png"; border: 38 }
class FlatMiddleBorderImage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    // A local picture (qrc or file); the same border on each side, in its pixels.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int border READ border WRITE setBorder NOTIFY borderChanged)

public:
    explicit FlatMiddleBorderImage(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    int border() const { return m_border; }
    void setBorder(int border);

    // The nine pieces, row by row (the middle is the fifth), as (part of the
    // picture, part of the box) pairs; nothing when either is too small for
    // two borders.
    static QList<std::pair<QRectF, QRectF>> pieces(QSizeF picture, QRectF box, qreal border);
    static constexpr qsizetype kMiddle = 4;

signals:
    void sourceChanged();
    void borderChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    QUrl m_source;
    int m_border = 0;
    QImage m_image;
    bool m_imageChanged = false;
};
