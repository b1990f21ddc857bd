#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QProcess;

// A web page shown in this item's place by a helper process (solvanto-web-page)
// whose window is embedded in the app's window. The web engine and its own
// processes live in that helper and end with it: when the item goes, so does
// all of their memory. X11 only (it needs a native child window); elsewhere the
// page is shown in-process.
//
// The helper's window covers whatever the scene draws in the item's place, so
// controls drawn over the page are listed in `covers`: while one of them is
// visible (and not fully transparent) its rectangle, or its disc for a
// Rectangle rounded to half its size, is cut out of the window.
// While a dialog (any popup of the window's overlay) is open, the window is
// hidden, so the dialog is not drawn under it; it shows again once the last
// dialog has closed.
// Keys stay with the app's window; a click on the page is reported by `clicked`.
class WebPageProcess : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QVariantList covers READ covers WRITE setCovers NOTIFY coversChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit WebPageProcess(QQuickItem *parent = nullptr);
    ~WebPageProcess() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QVariantList covers() const;
    void setCovers(const QVariantList &covers);
    bool running() const;

    // The helper program: next to the app's executable (a build folder), else
    // in the installed libexec folder (../libexec/solvanto/ from the app).
    static QString program();
    // Another helper program (tests, other layouts); empty restores the default.
    static void setProgram(const QString &path);

signals:
    void urlChanged();
    void coversChanged();
    void runningChanged();
    void clicked();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void start();
    void watchPlacement();
    void watchDialogs();
    bool dialogOpen() const;
    void scheduleSync();
    void sync();
    void send(const QByteArray &line);
    void sendUrl();
    void readOutput();

    QUrl m_url;
    QList<QPointer<QQuickItem>> m_covers;
    QPointer<QProcess> m_process;
    QList<QMetaObject::Connection> m_watches;
    // The window's popup overlay and the connections that tell when a dialog opens or closes.
    QPointer<QQuickItem> m_overlay;
    QList<QMetaObject::Connection> m_dialogWatches;
    QRect m_sentGeometry;
    QByteArray m_sentHoles;
    bool m_syncQueued = false;
};
