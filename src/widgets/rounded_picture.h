#pragma once

#include <QByteArray>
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
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    // The same values as an Image's status.
    enum Status { Null, Ready, Loading, Error };
    Q_ENUM(Status)

    explicit RoundedPicture(QQuickItem *parent = nullptr);
    ~RoundedPicture() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    Status status() const { return m_status; }

    // The picture in `data` cropped to `size` and cut to `radius`; a null image
    // when it cannot be read, announces too many pixels, or `cancelled` turns
    // true while it is decoded. Any thread.
    static QImage cutOut(const QByteArray &data, QSize size, qreal radius,
                         const std::atomic<bool> *cancelled = nullptr);

signals:
    void sourceChanged();
    void radiusChanged();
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
    qreal m_radius = 0;
    Status m_status = Null;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_data; // the file, kept to cut it again at a new size
    QImage m_image;
    bool m_imageChanged = false;
    quint64 m_decodeSerial = 0;
    std::shared_ptr<std::atomic<bool>> m_cutCancelled;
};
