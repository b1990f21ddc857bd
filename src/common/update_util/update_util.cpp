/*
 * Asks the site config which app version the server offers and, when it is newer than the running
 * one, shows a QML dialog over the home screen's window. checkUpdate starts the request; its
 * callback runs offerFrom, currentVersion and isNewer in turn, stops at the first that rules the
 * dialog out, and otherwise calls showUpdateDialog. The pending check and the open dialog are
 * direct children of the screen item, found again by object name, so both end with the screen.
 * UpdateDialogState belongs to the dialog's side: its button goes through openLink, and a timer
 * clears its notice.
 */
#include "update_util.h"

#include "common/api.h"
#include "common/debug_log.h"
#include "common/json_text.h"
#include "common/text_limits.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#ifndef SOLVANTO_VERSION
// With no version from the build and none set on the application, currentVersion returns "" and
// checkUpdate logs that instead of comparing.
#define SOLVANTO_VERSION ""
#endif

namespace {

const char *const kDialogName = "updateDialog";
// The present check's request belongs to a child of this name of the screen.
const char *const kCheckName = "updateCheck";

// Empty parts are kept, so places stay aligned: "1..3" gives 1, 0, 3 and "" gives a single 0. A
// part with letters or beyond the qint64 range also becomes 0: "v1.2" gives 0, 2.
QList<qint64> versionParts(const QString &version)
{
    QList<qint64> parts;
    for (const QString &part : version.split(QLatin1Char('.'))) {
        bool ok = false;
        const qint64 number = part.toLongLong(&ok, 10);
        parts.append(ok ? number : 0);
    }
    return parts;
}

void logError(const QString &error)
{
    qCWarning(lcUpdate).nospace().noquote() << QStringLiteral("Check update error: ") + error;
}

} // namespace

QString UpdateUtil::fallbackDescription()
{
    return tr("发现新版本，请更新体验更多功能。");
}

QString UpdateUtil::dialogUrl()
{
    return QStringLiteral("qrc:/Solvanto/Update/UpdateDialog.qml");
}

// Numbers are compared, not text: "1.10" is newer than "1.9" because 10 > 9. "1.2.0" is newer than
// "1.2" by its extra part, and equal versions give false.
bool UpdateUtil::isNewer(const QString &offered, const QString &current)
{
    const QList<qint64> offeredParts = versionParts(offered);
    const QList<qint64> currentParts = versionParts(current);
    const qsizetype common = qMin(offeredParts.size(), currentParts.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (offeredParts[i] != currentParts[i])
            return offeredParts[i] > currentParts[i];
    }
    return offeredParts.size() > currentParts.size();
}

// Nothing is returned both for "no offer" and for bad data; only the latter touches *error. The
// caller therefore passes a valid pointer to an empty string and tests that string first.
std::optional<UpdateOffer> UpdateUtil::offerFrom(const QJsonObject &envelope, QString *error)
{
    const QJsonValue dataValue = envelope.value(QStringLiteral("data"));
    if (dataValue.isUndefined() || dataValue.isNull())
        return std::nullopt;
    if (!dataValue.isObject()) {
        *error = QStringLiteral("TypeError: data is not a map");
        return std::nullopt;
    }
    const QJsonObject data = dataValue.toObject();
    UpdateOffer offer;
    offer.version = JsonText::field(data, QStringLiteral("app_version"));
    offer.description = JsonText::field(data, QStringLiteral("app_update_desc"), fallbackDescription());
    // The Mac link wins; the general one is read only when it is empty.
    offer.link = JsonText::field(data, QStringLiteral("app_download_mac"));
    if (offer.link.isEmpty())
        offer.link = JsonText::field(data, QStringLiteral("app_download_url"));
    if (offer.version.isEmpty() || offer.link.isEmpty())
        return std::nullopt;
    return offer;
}

QString UpdateUtil::currentVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(SOLVANTO_VERSION) : version;
}

void UpdateUtil::checkUpdate(QQuickItem *context)
{
    if (!context)
        return;
    // Becomes null by itself if the screen is destroyed before the answer arrives.
    QPointer<QQuickItem> home(context);
    // One check at a time for a screen: a newer one ends the request of the last,
    // so a config answer that trickles holds one connection, not one per load.
    delete context->findChild<QObject *>(QLatin1String(kCheckName), Qt::FindDirectChildrenOnly);
    // A child of the screen, so destroying the screen also destroys the object the request is tied
    // to.
    auto *check = new QObject(context);
    check->setObjectName(QLatin1String(kCheckName));
    Api::getConfig(check, [home, check](const QJsonObject &envelope) {
        // Deferred, because this callback still runs on behalf of check. A new check may find and
        // delete it before then; Qt then drops the pending deletion.
        check->deleteLater();
        QString error;
        const std::optional<UpdateOffer> offer = offerFrom(envelope, &error);
        if (!error.isEmpty())
            return logError(error);
        if (!offer)
            return;
        const QString current = currentVersion();
        if (current.isEmpty())
            return logError(QStringLiteral("the app's version is unknown"));
        if (!isNewer(offer->version, current))
            return;
        // The home screen stays at the bottom of the stack for the whole run;
        // once it has left the window there is nothing to show the dialog over.
        if (!home || !home->window())
            return;
        showUpdateDialog(home, *offer);
    });
}

// The caller gets the dialog already open, or the one that was open before, whose texts and link
// are not updated with the new offer.
QObject *UpdateUtil::showUpdateDialog(QQuickItem *context, const UpdateOffer &offer)
{
    if (!context || !context->window())
        return nullptr;
    // One dialog at a time, should a retry succeed while it is still open.
    if (QObject *open = context->findChild<QObject *>(QLatin1String(kDialogName), Qt::FindDirectChildrenOnly))
        return open;
    QQmlEngine *engine = qmlEngine(context);
    if (!engine) {
        logError(QStringLiteral("the home screen has no QML engine"));
        return nullptr;
    }
    // A qrc address loads synchronously, so the component can create the dialog at once and go out
    // of scope afterwards.
    QQmlComponent component(engine, QUrl(dialogUrl()));
    QObject *dialog = component.createWithInitialProperties(
        {{QStringLiteral("version"), TextLimits::cut(offer.version, kMaxVersionChars)},
         {QStringLiteral("link"), offer.link},
         {QStringLiteral("description"), TextLimits::cut(offer.description, kMaxDescriptionChars)},
         {QStringLiteral("parent"), QVariant::fromValue(context->window()->contentItem())}},
        qmlContext(context));
    if (!dialog) {
        logError(component.errorString().trimmed());
        return nullptr;
    }
    // The name and the QObject parent together are what the lookup above relies on. The "parent"
    // property set at creation is the visual one, the window's content item.
    dialog->setObjectName(QLatin1String(kDialogName));
    // Lives with the home screen; gone once closed.
    dialog->setParent(context);
    // Connected by signature, since the dialog is known here only as a QObject.
    QObject::connect(dialog, SIGNAL(closed()), dialog, SLOT(deleteLater()));
    QMetaObject::invokeMethod(dialog, "open");
    return dialog;
}

bool UpdateUtil::isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

bool UpdateUtil::openLink(const QString &link)
{
    // Strict parsing makes a malformed link invalid instead of letting QUrl repair it into another
    // address.
    const QUrl url(link, QUrl::StrictMode);
    if (!isOpenableLink(url))
        return false;
    return QDesktopServices::openUrl(url);
}

UpdateDialogState::UpdateDialogState(QObject *parent)
    : QObject(parent)
{
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(4000);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { setNotice({}); });
}

void UpdateDialogState::setLink(const QString &link)
{
    if (link == m_link)
        return;
    m_link = link;
    emit linkChanged();
}

// Each failed press restarts the 4 seconds, even while the notice is showing and setNotice has
// nothing to change. A successful press leaves an earlier notice to run out.
void UpdateDialogState::startDownload()
{
    if (UpdateUtil::openLink(m_link))
        return;
    setNotice(tr("无法打开下载链接"));
    m_noticeTimer.start();
}

void UpdateDialogState::setNotice(const QString &notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    emit noticeChanged();
}
