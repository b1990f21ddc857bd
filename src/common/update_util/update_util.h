#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <QQuickItem>

// What the server offers: the newest version, its download link and the text
// the dialog shows.
struct UpdateOffer {
    QString version;
    QString link;
    QString description;
};

// The update check: after the home screen's data has loaded, the site config is
// asked (a request of its own) for the newest version of the app; when it is
// newer than this build and comes with a download link, the update dialog is
// shown. Never fails outward: problems go to the debug log.
class UpdateUtil : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit UpdateUtil(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Started by the home screen after each successful initial load, not waited
    // for. `context` is the home screen: the answer is dropped once it is gone,
    // and the dialog shows over its window. A check started while the last one
    // waits for its answer ends that one's request.
    Q_INVOKABLE static void checkUpdate(QQuickItem *context);

    // Whether `offered` is a newer version than `current`: dot-separated parts
    // compared as integers (a part that is not one counts as 0) for as many
    // places as both have; when those are equal, more parts is newer.
    static bool isNewer(const QString &offered, const QString &current);

    // The offer in a config answer; nothing when there is no `data`, no version or
    // no link. *error is set (and nothing returned) when `data` is not a map.
    static std::optional<UpdateOffer> offerFrom(const QJsonObject &envelope, QString *error);

    // The running app's version ("" when unknown).
    static QString currentVersion();

    // Links are handed to the system only with an http or https scheme and a host.
    static bool isOpenableLink(const QUrl &url);
    // Hands the link to the system's handler; false when it was refused or failed.
    static bool openLink(const QString &link);

    // What the dialog shows at most of a server's texts, so its buttons always fit
    // on the screen: the version in its title, and the description (which
    // scrolls in its box).
    static constexpr qsizetype kMaxVersionChars = 32;
    static constexpr qsizetype kMaxDescriptionChars = 2000;

    // Shows the dialog over the window of `context`, its texts cut to the limits
    // above; returns it (null on failure).
    static QObject *showUpdateDialog(QQuickItem *context, const UpdateOffer &offer);

    static QString fallbackDescription();
    static QString dialogUrl();
};

// The update dialog's own state: the button's caption and the notice shown
// for a while when the link cannot be opened.
class UpdateDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString link READ link WRITE setLink NOTIFY linkChanged)
    Q_PROPERTY(QString updateCaption READ updateCaption CONSTANT)
    // "" or "无法打开下载链接".
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    explicit UpdateDialogState(QObject *parent = nullptr);

    QString link() const { return m_link; }
    void setLink(const QString &link);
    QString updateCaption() const { return tr("立即更新"); }
    QString notice() const { return m_notice; }

    // The update button: opens the link, or shows the notice for 4 seconds.
    // The dialog stays open either way.
    Q_INVOKABLE void startDownload();

signals:
    void linkChanged();
    void noticeChanged();

private:
    void setNotice(const QString &notice);

    QString m_link;
    QString m_notice;
    QTimer m_noticeTimer;
};
