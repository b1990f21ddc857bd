#include "web_page_process.h"

#include <algorithm>

#include "display_scale.h"

#include "common/debug_log.h"
#include "software_rendering.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QQuickWindow>
#include <QTimer>

namespace {

QString &programOverride()
{
    static QString path;
    return path;
}

// How long a helper may take to end by itself once its input is closed.
constexpr int kEndGraceMs = 3000;

qreal effectiveOpacity(const QQuickItem *item)
{
    qreal opacity = 1.0;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

QByteArray rectText(const QRect &rect)
{
    return QByteArray::number(rect.x()) + ' ' + QByteArray::number(rect.y()) + ' ' + QByteArray::number(rect.width())
           + ' ' + QByteArray::number(rect.height());
}

} // namespace

WebPageProcess::WebPageProcess(QQuickItem *parent)
    : QQuickItem(parent)
{
    // The place on the window moves with the interface's scale as well.
    connect(DisplayScale::instance(), &DisplayScale::factorChanged, this, &WebPageProcess::scheduleSync);
}

WebPageProcess::~WebPageProcess()
{
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        disconnect(watch);
    if (!m_process)
        return;
    // The helper ends when its input closes; it gets a moment to shut its web
    // engine down cleanly before it is killed. The process object outlives this
    // item until then (or until the application object goes, which kills it).
    QProcess *process = m_process;
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return;
    }
    send("geometry 0 0 0 0"); // off the screen at once, while it shuts down
    process->setParent(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QTimer::singleShot(kEndGraceMs, process, [process] { process->kill(); });
    process->closeWriteChannel();
}

void WebPageProcess::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    if (running())
        sendUrl();
}

QVariantList WebPageProcess::covers() const
{
    QVariantList list;
    for (const QPointer<QQuickItem> &cover : m_covers)
        list.append(QVariant::fromValue(static_cast<QObject *>(cover.data())));
    return list;
}

void WebPageProcess::setCovers(const QVariantList &covers)
{
    m_covers.clear();
    for (const QVariant &cover : covers) {
        if (auto *item = qobject_cast<QQuickItem *>(cover.value<QObject *>()))
            m_covers.append(item);
    }
    emit coversChanged();
    watchPlacement();
}

bool WebPageProcess::running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

QString WebPageProcess::program()
{
    if (!programOverride().isEmpty())
        return programOverride();
    const QDir appDir(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral("solvanto-web-page");
    if (QFileInfo(appDir.filePath(name)).isExecutable())
        return appDir.filePath(name);
    return QDir::cleanPath(appDir.filePath(QStringLiteral(SOLVANTO_HELPER_DIR_FROM_APP "/") + name));
}

void WebPageProcess::setProgram(const QString &path)
{
    programOverride() = path;
}

void WebPageProcess::componentComplete()
{
    QQuickItem::componentComplete();
    watchPlacement();
    start();
}

void WebPageProcess::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        watchDialogs();
        if (isComponentComplete())
            start();
    }
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        scheduleSync();
}

void WebPageProcess::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    scheduleSync();
}

void WebPageProcess::start()
{
    if (m_process || !window())
        return;
    auto *process = new QProcess(this);
    m_process = process;
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setProcessEnvironment(SoftwareRendering::environmentForChildren());
    connect(process, &QProcess::readyReadStandardOutput, this, &WebPageProcess::readOutput);
    connect(process, &QProcess::stateChanged, this, &WebPageProcess::runningChanged);
    connect(process, &QProcess::errorOccurred, this, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            qCWarning(lcPlayer).nospace().noquote() << QStringLiteral("Web page: the helper %1 could not start: %2")
                                                           .arg(process->program(), process->errorString());
        else if (error == QProcess::Crashed)
            qCWarning(lcPlayer).nospace().noquote() << QStringLiteral("Web page: the helper crashed; the page is gone");
    });
    process->start(program(), {QStringLiteral("--parent-window"), QString::number(window()->winId())});
    sendUrl();
    scheduleSync();
}

// The window follows the item wherever the scene moves it: any change of
// place, size or visibility of the item, of its covers or of their ancestors
// brings one update at the next turn of the event loop.
void WebPageProcess::watchPlacement()
{
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
    QList<QQuickItem *> watched;
    for (QQuickItem *item = this; item; item = item->parentItem())
        watched.append(item);
    for (const QPointer<QQuickItem> &cover : std::as_const(m_covers)) {
        for (QQuickItem *item = cover; item; item = item->parentItem()) {
            if (!watched.contains(item))
                watched.append(item);
        }
    }
    for (QQuickItem *item : std::as_const(watched)) {
        for (auto signal :
             {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged,
              &QQuickItem::scaleChanged, &QQuickItem::visibleChanged, &QQuickItem::opacityChanged})
            m_watches.append(connect(item, signal, this, &WebPageProcess::scheduleSync));
    }
    watchDialogs();
    scheduleSync();
}

// The overlay that Qt Quick Controls opens its popups in is made with the first
// popup, as a child of the window's content item: it is looked for again
// whenever the content item's children change, and its own children (the
// popups and their dimming) are watched for showing and hiding.
void WebPageProcess::watchDialogs()
{
    for (const QMetaObject::Connection &watch : std::as_const(m_dialogWatches))
        disconnect(watch);
    m_dialogWatches.clear();
    m_overlay = nullptr;
    QQuickItem *content = window() ? window()->contentItem() : nullptr;
    if (!content)
        return;
    // Queued: the overlay announces itself from its base class's constructor,
    // before it is an overlay.
    m_dialogWatches.append(connect(content, &QQuickItem::childrenChanged, this, &WebPageProcess::watchDialogs,
                                   Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection)));
    const QList<QQuickItem *> children = content->childItems();
    for (QQuickItem *child : children) {
        if (child->inherits("QQuickOverlay")) {
            m_overlay = child;
            break;
        }
    }
    if (!m_overlay)
        return;
    m_dialogWatches.append(connect(m_overlay, &QQuickItem::childrenChanged, this, &WebPageProcess::watchDialogs,
                                   Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection)));
    m_dialogWatches.append(connect(m_overlay, &QQuickItem::visibleChanged, this, &WebPageProcess::scheduleSync));
    const QList<QQuickItem *> dialogs = m_overlay->childItems();
    for (QQuickItem *dialog : dialogs)
        m_dialogWatches.append(connect(dialog, &QQuickItem::visibleChanged, this, &WebPageProcess::scheduleSync));
    scheduleSync();
}

bool WebPageProcess::dialogOpen() const
{
    if (!m_overlay || !m_overlay->isVisible())
        return false;
    const QList<QQuickItem *> dialogs = m_overlay->childItems();
    return std::any_of(dialogs.cbegin(), dialogs.cend(), [](const QQuickItem *dialog) { return dialog->isVisible(); });
}

void WebPageProcess::scheduleSync()
{
    if (m_syncQueued)
        return;
    m_syncQueued = true;
    QMetaObject::invokeMethod(this, &WebPageProcess::sync, Qt::QueuedConnection);
}

void WebPageProcess::sync()
{
    m_syncQueued = false;
    if (!running())
        return;
    const QRect geometry
        = isVisible() && window() && !dialogOpen() ? mapRectToScene(boundingRect()).toAlignedRect() : QRect();
    if (geometry != m_sentGeometry) {
        m_sentGeometry = geometry;
        send("geometry " + rectText(geometry.isValid() ? geometry : QRect(0, 0, 0, 0)));
    }
    QByteArray holes;
    const QRectF bounds = boundingRect();
    for (const QPointer<QQuickItem> &cover : std::as_const(m_covers)) {
        if (!cover || !cover->isVisible() || effectiveOpacity(cover) <= 0.0)
            continue;
        const QRectF drawn = mapRectFromItem(cover, cover->boundingRect());
        const QRect hole = drawn.intersected(bounds).toAlignedRect();
        if (hole.isEmpty())
            continue;
        // A disc (a Rectangle rounded to half its size) is cut out as one.
        const qreal radius = cover->property("radius").toReal() * drawn.width() / cover->width();
        const bool round = hole == drawn.toAlignedRect() && 2 * radius >= qMin(drawn.width(), drawn.height()) - 0.5;
        holes += ' ' + rectText(hole) + (round ? " 1" : " 0");
    }
    if (holes != m_sentHoles) {
        m_sentHoles = holes;
        send("holes" + holes);
    }
}

void WebPageProcess::send(const QByteArray &line)
{
    if (m_process)
        m_process->write(line + '\n');
}

// Percent-encoded: no address can end the line and add a command of its own.
void WebPageProcess::sendUrl()
{
    if (!m_url.isEmpty())
        send("load " + m_url.toEncoded());
}

void WebPageProcess::readOutput()
{
    while (m_process && m_process->canReadLine()) {
        if (m_process->readLine().trimmed() == "click")
            emit clicked();
    }
}
