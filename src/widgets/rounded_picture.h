#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

class QNetworkReply;

// A picture cut to rounded corners: cropped to fill the item (as an Image's
// PreserveAspectCrop) and decoded at the item's size on a worker thread, the
// corners made transparent in the picture itself. For the software renderer,
// which can cut an item only to a rectangle. It loads through the QML engine's
// network manager, so the app's picture cache and its limits apply; a picture
// whose header announces more than PictureHeader::kMaxPixels is not decoded
// (status Error). The cut runs on a thread pool of its own and stops when the
// item goes or wants another cut. Files and
// cuts shown recently stay in memory (bounded), so an item made again for the
// same picture shows it at once.
//
//     RoundedPicture { anchors.fill: parent; radius: 8; source: poster }
class RoundedPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // Keep the top of a picture taller than the item instead of its middle.
    Q_PROPERTY(bool topAligned READ topAligned WRITE setTopAligned NOTIFY topAlignedChanged)
    // Below 1 the picture is darkened as if seen through black at that opacity,
    // and stays opaque: a screen-wide picture is then drawn as a plain copy
    // instead of blended (at 4K the blend of a whole screen cost tens of ms).
    Q_PROPERTY(qreal brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    // What the picture is darkened towards: the colour of the screen beneath it.
    Q_PROPERTY(QColor groundColor READ groundColor WRITE setGroundColor NOTIFY groundColorChanged)
    // A scrim over the picture from one edge (a Qt.Edge; 0: none): fadeColor at
    // that edge, fadeMiddle halfway across, nothing at the opposite edge. Baked
    // into the picture it costs nothing per frame, where a gradient item over a
    // screen-wide picture is blended again in every frame.
    Q_PROPERTY(int fadeEdge READ fadeEdge WRITE setFadeEdge NOTIFY fadeChanged)
    Q_PROPERTY(QColor fadeColor READ fadeColor WRITE setFadeColor NOTIFY fadeChanged)
    Q_PROPERTY(QColor fadeMiddle READ fadeMiddle WRITE setFadeMiddle NOTIFY fadeChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    // The same values as an Image's status.
    enum Status { Null, Ready, Loading, Error };
    Q_ENUM(Status)

    explicit RoundedPicture(QQuickItem *parent = nullptr);
    ~RoundedPicture() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    qreal radius() const { return m_cut.radius; }
    void setRadius(qreal radius);
    Status status() const { return m_status; }
    bool topAligned() const { return m_cut.topAligned; }
    void setTopAligned(bool topAligned);
    qreal brightness() const { return m_cut.brightness; }
    void setBrightness(qreal brightness);
    QColor groundColor() const { return m_cut.groundColor; }
    void setGroundColor(const QColor &color);
    int fadeEdge() const { return m_cut.fadeEdge; }
    void setFadeEdge(int edge);
    QColor fadeColor() const { return m_cut.fadeColor; }
    void setFadeColor(const QColor &color);
    QColor fadeMiddle() const { return m_cut.fadeMiddle; }
    void setFadeMiddle(const QColor &color);

    // How a picture is cut, in device pixels.
    struct Cut {
        qreal radius = 0;
        bool topAligned = false;
        qreal brightness = 1;
        QColor groundColor = Qt::black;
        int fadeEdge = 0; // a Qt::Edge
        QColor fadeColor = Qt::black;
        QColor fadeMiddle = Qt::transparent;
    };

    // The picture in `data` cropped to `size` as `cut` says; a null image when it
    // cannot be read, announces too many pixels, or `cancelled` turns true while
    // it is decoded. Any thread.
    static QImage cutOut(const QByteArray &data, QSize size, const Cut &cut,
                         const std::atomic<bool> *cancelled = nullptr);
    static QImage cutOut(const QByteArray &data, QSize size, qreal radius, const std::atomic<bool> *cancelled = nullptr)
    {
        return cutOut(data, size, Cut{radius}, cancelled);
    }

signals:
    void sourceChanged();
    void radiusChanged();
    void topAlignedChanged();
    void brightnessChanged();
    void groundColorChanged();
    void fadeChanged();
    void statusChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    void fetch();
    void decode();
    void show(const QImage &cut);
    // Stops the cut under way, if any: it ends at the decoder's next read.
    void cancelCut();
    void setStatus(Status status);

    QUrl m_source;
    Cut m_cut; // its radius in logical pixels
    Status m_status = Null;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_data; // the file, kept to cut it again at a new size
    QImage m_image;
    bool m_imageChanged = false;
    // m_image was let go once its texture had it (written while the scene
    // graph synchronises, when the interface thread waits).
    bool m_imageOnTexture = false;
    quint64 m_decodeSerial = 0;
    std::shared_ptr<std::atomic<bool>> m_cutCancelled;
};
