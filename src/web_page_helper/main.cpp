// solvanto-web-page: shows one web page in a window embedded in the app's
// player area, and ends when the app closes its standard input.
//
//   solvanto-web-page --parent-window <X11 window id>
//
// Commands on standard input, one per line (coordinates in the parent window's
// logical pixels):
//   load <url>            load the page (a GET without extra headers)
//   geometry <x> <y> <w> <h>
//                         place the window in the parent and show it; an
//                         empty size hides it
//   holes [<x> <y> <w> <h> <round>]...
//                         leave these rectangles (round 0) or the discs inside
//                         them (round 1) out of the window (its own
//                         coordinates), so the app's controls drawn there show
//                         through and take the clicks
// On standard output it says "click" whenever the page is clicked or touched.
//
// Key events stay with the app: the window does not take the focus, and it
// does not select key events, so X delivers them to the app's window even while
// the pointer is over the page.

#include "command_reader.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QRegion>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

void stopKeyEvents(QWindow *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    xcb_get_window_attributes_reply_t *attributes
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    if (!attributes)
        return;
    const uint32_t mask
        = attributes->your_event_mask & ~uint32_t(XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE);
    std::free(attributes);
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

// Integers after the command word; empty when any of them is not one.
QList<int> numbers(const QList<QByteArray> &words)
{
    QList<int> values;
    for (qsizetype i = 1; i < words.size(); ++i) {
        bool ok = false;
        values.append(words.at(i).toInt(&ok));
        if (!ok)
            return {};
    }
    return values;
}

class ClickReporter : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
            std::fputs("click\n", stdout);
            std::fflush(stdout);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);

    const QStringList arguments = app.arguments();
    const qsizetype parentAt = arguments.indexOf(QStringLiteral("--parent-window"));
    bool ok = false;
    const WId parentId
        = parentAt >= 0 && parentAt + 1 < arguments.size() ? arguments.at(parentAt + 1).toULongLong(&ok) : 0;
    if (!ok || parentId == 0) {
        std::fputs("usage: solvanto-web-page --parent-window <X11 window id>\n", stderr);
        return 2;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fputs("solvanto-web-page: needs X11 (the xcb platform)\n", stderr);
        return 2;
    }

    QWindow *parentWindow = QWindow::fromWinId(parentId);
    QQuickView view;
    view.setParent(parentWindow);
    view.setFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    view.setColor(Qt::black);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/web_page/WebEpisode.qml")));
    if (!view.rootObject()) {
        std::fputs("solvanto-web-page: the page view could not be made\n", stderr);
        return 1;
    }
    view.create();
    stopKeyEvents(&view);
    ClickReporter clicks;
    view.installEventFilter(&clicks);

    // The cut-outs, kept to shape the window again whenever its size changes.
    QList<QPair<QRect, bool>> holes;
    const auto applyMask = [&view, &holes] {
        QRegion shown(0, 0, view.width(), view.height());
        for (const auto &[hole, round] : std::as_const(holes))
            shown -= QRegion(hole, round ? QRegion::Ellipse : QRegion::Rectangle);
        view.setMask(holes.isEmpty() ? QRegion() : shown);
        // Where a cut-out closed, the window has nothing drawn yet.
        view.update();
    };

    CommandReader reader(STDIN_FILENO);
    QObject::connect(&reader, &CommandReader::ended, &app, &QCoreApplication::quit);
    QObject::connect(&reader, &CommandReader::command, &view, [&view, &holes, &applyMask](const QByteArray &line) {
        const QList<QByteArray> words = line.split(' ');
        const QByteArray &name = words.first();
        if (name == "load") {
            view.rootObject()->setProperty("url", QUrl(QString::fromUtf8(line.mid(5))));
        } else if (name == "geometry") {
            const QList<int> values = numbers(words);
            if (values.size() != 4)
                return;
            if (values.at(2) <= 0 || values.at(3) <= 0) {
                view.hide();
                return;
            }
            const QRect geometry(values.at(0), values.at(1), values.at(2), values.at(3));
            const bool resized = geometry.size() != view.size();
            view.setGeometry(geometry);
            if (resized)
                applyMask();
            view.show();
        } else if (name == "holes") {
            const QList<int> values = numbers(words);
            if (values.size() % 5 != 0)
                return;
            holes.clear();
            for (qsizetype i = 0; i < values.size(); i += 5)
                holes.append(
                    {QRect(values.at(i), values.at(i + 1), values.at(i + 2), values.at(i + 3)), values.at(i + 4) != 0});
            applyMask();
        }
    });

    return app.exec();
}
