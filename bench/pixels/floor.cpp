// The floor of the pixel benchmark: a bare full-screen Qt Quick window on the
// same OpenGL scene graph as the app, drawing six cards with Chinese titles
// into the region given on the command line (where the app's first row of
// cards sits). Nothing is fetched or decoded: no program on this machine
// shows that row sooner, so the app's times are read as multiples of it.
//   usage: pixel_floor X0,Y0,X1,Y1
#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRect>
#include <cstdio>

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QFont font = QGuiApplication::font();
    font.setFamily(QStringLiteral("Noto Sans CJK SC"));
    QGuiApplication::setFont(font);

    int x0 = 160, y0 = 700, x1 = 1920, y1 = 1000;
    if (argc > 1 && std::sscanf(argv[1], "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4) {
        std::fprintf(stderr, "usage: pixel_floor X0,Y0,X1,Y1\n");
        return 2;
    }
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
Window {
    id: window
    required property rect row
    visible: true
    visibility: Window.FullScreen
    width: Screen.width
    height: Screen.height
    color: "black"
    Row {
        x: window.row.x + 8; y: window.row.y + 8
        spacing: 16
        Repeater {
            model: ["长夜档案", "山海之间", "雾港来信", "第七街区", "归途如虹", "白昼之月"]
            Rectangle {
                required property string modelData
                required property int index
                width: (window.row.width - 16 - 5 * 16) / 6
                height: window.row.height - 16
                radius: 10
                color: Qt.hsla(index / 6, 0.55, 0.45, 1)
                Text {
                    anchors { left: parent.left; bottom: parent.bottom; margins: 12 }
                    text: parent.modelData
                    color: "white"
                    font.pixelSize: 28
                }
            }
        }
    }
}
)",
                      QUrl());
    QObject *window = component.createWithInitialProperties(
        {{QStringLiteral("row"), QRectF(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)))}});
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    return app.exec();
}
