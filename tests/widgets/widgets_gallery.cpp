// Shows the tiles, indicators and icons on one screen for looking at them:
//   widgets_gallery [--focus TILE] [--then-right MS] [--grab FILE.png]
// With --grab it saves the window once the focus animation has settled and
// quits; with --then-right too, it presses Right and saves MS later, in the
// middle of the animation.
#include "item_search.h"
#include "app/qml_modules.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

// The QML source is compiled only when main loads it, so a mistake in it shows at run time. The
// objectName values, from card0 to icon, are what --focus looks up. A key press the focused tile
// leaves alone climbs to root, which passes it to the navigator and accepts it only when move()
// returns true. Sizes are tight: twelve 96-pixel columns with eleven 8-pixel gaps take 1240, and
// with x at 40 they end exactly at the window's 1280. A card scaled by 1.1 gains 16 pixels in
// width, less than the 24 between cards.
const char *kGallery = R"(
import QtQuick
import Solvanto.Core
import Solvanto.Widgets

Window {
    width: 1280
    height: 720
    visible: true
    color: "black"

    component Card: TVFocusable {
        id: card
        property color tint
        width: 160; height: 240
        focusScale: 1.1
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(tint, 1.6) }
                GradientStop { position: 1; color: tint }
            }
            Image {
                anchors.centerIn: parent
                width: parent.width * 0.8; height: width
                source: "qrc:/Solvanto/Core/assets/images/logo.png"
                fillMode: Image.PreserveAspectFit
            }
            Text {
                anchors.bottom: parent.bottom; anchors.bottomMargin: 8
                anchors.horizontalCenter: parent.horizontalCenter
                text: card.objectName
                color: "white"; font.pixelSize: 16; font.bold: true
            }
        }
    }

    Item {
        id: root
        anchors.fill: parent
        focus: true
        Keys.onPressed: event => { if (navigator.move(event.key)) event.accepted = true }
        SpatialNavigator { id: navigator; scope: root }

        Row {
            x: 40; y: 40; spacing: 24
            Card { objectName: "card0"; tint: "#7b1fa2" }
            Card { objectName: "card1"; tint: "#1565c0" }
            Card { objectName: "card2"; tint: "#c62828" }
            Card { objectName: "card3"; tint: "#2e7d32" }
            Card { objectName: "card4"; tint: "#ef6c00" }
        }

        Row {
            x: 40; y: 330; spacing: 24
            TVFocusable {
                objectName: "textButton"
                focusScale: 1.1
                Text { text: "以后再说"; color: Theme.grey; font.pixelSize: 18; padding: 12; leftPadding: 20; rightPadding: 20 }
            }
            TVFocusable {
                objectName: "redButton"
                focusScale: 1.1
                Rectangle {
                    width: label.width + 60; height: label.height + 24; radius: 8; color: Theme.primary
                    Text { id: label; anchors.centerIn: parent; text: "立即更新"; color: "white"; font.bold: true; font.pixelSize: 18 }
                }
            }
            TVFocusable {
                objectName: "pill"
                focusScale: 1.1
                borderRadius: 25
                Rectangle {
                    width: 160; height: 50; color: "#303030"
                    Row {
                        anchors.centerIn: parent; spacing: 6
                        IconText { name: "play_arrow"; size: 26; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: "播放"; color: "white"; font.pixelSize: 18; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
            TVFocusable {
                objectName: "icon"
                focusScale: 1.2
                IconText { name: "skip_next"; size: 36; padding: 6 }
            }
        }

        Row {
            x: 40; y: 420; spacing: 40
            FadingCubeIndicator { color: Theme.primary }
            PulseIndicator { color: Theme.primary; size: 30 }
            SpinningRingIndicator { }
            CircularIndicator { }
        }

        Grid {
            x: 40; y: 500; columns: 12; columnSpacing: 8; rowSpacing: 4
            Repeater {
                model: ["movie", "airplane_ticket", "palette", "tv", "home", "search", "history",
                        "info_outline", "cloud_off", "refresh", "play_arrow", "info",
                        "image_not_supported", "skip_previous", "skip_next", "fast_rewind",
                        "fast_forward", "pause", "fullscreen", "fullscreen_exit", "arrow_back",
                        "delete", "clear"]
                Column {
                    required property string modelData
                    width: 96
                    IconText { name: modelData; size: 32; anchors.horizontalCenter: parent.horizontalCenter }
                    Text { text: modelData; color: "grey"; font.pixelSize: 10; anchors.horizontalCenter: parent.horizontalCenter }
                }
            }
        }
    }
}
)";

} // namespace

int main(int argc, char *argv[])
{
    // The graphics API has to be chosen before the first window exists; once the scene graph has
    // started, the call has no effect.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    // The default is the middle card of five, so a Right press has a neighbour, card3, to move to.
    parser.addOption({"focus", "Tile to focus.", "name", "card2"});
    parser.addOption({"grab", "Save a picture of the window and quit.", "file"});
    // On its own this option changes nothing, because it is read only when --grab is set too.
    parser.addOption({"then-right", "Press Right, grab this many ms later.", "ms"});
    parser.process(app);

    QQmlApplicationEngine engine;
    // Solvanto.Core and Solvanto.Widgets are looked up in the built-in resources. Imports are
    // resolved during loading, so the path has to be added before loadData().
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData(kGallery);
    // A QML error leaves the list of root objects empty, and constFirst() below needs at least one
    // entry.
    if (engine.rootObjects().isEmpty())
        return 1;
    // The cast yields a window only while the root element of the QML text is a Window.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    // The QML items hang below the window's content item, so the search starts there. A name that
    // matches nothing leaves the focus where the QML put it.
    if (QQuickItem *tile = findItem(window->contentItem(), parser.value("focus")))
        tile->forceActiveFocus();
    // The references to window, parser and app stay valid because the timers fire inside exec(),
    // before main returns. The file's suffix picks the picture format.
    const auto grab = [&] {
        window->grabWindow().save(parser.value("grab"));
        app.quit();
    };
    // The pair is tested first, since the plain --grab branch would match it as well.
    if (parser.isSet("grab") && parser.isSet("then-right")) {
        // The 1500 ms give the first focus animation time to end, so the press starts from a
        // settled picture.
        QTimer::singleShot(1500, &app, [&] {
            // sendEvent() delivers before it returns, so the event may live on the stack; a posted
            // event would have to be on the heap.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &press);
            // The delay counts from the press: with --then-right 80 the picture is taken about
            // 1580 ms after the first timer was started. Text that is no number reads as 0 and
            // grabs on the next turn of the event loop.
            QTimer::singleShot(parser.value("then-right").toInt(), &app, grab);
        });
    } else if (parser.isSet("grab")) {
        QTimer::singleShot(1500, &app, grab);
    }
    // Without --grab no timer is set, and the window stays until the user closes it.
    return app.exec();
}
