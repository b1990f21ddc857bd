#include "platform/web_page_process.h"
#include "app/qml_modules.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <signal.h>

namespace {

// Blue scene; the page (green) in the middle, a red square and a red disc drawn over it.
const QByteArray kScene = R"(
import QtQuick
import QtQuick.Controls
import Solvanto.Platform
Rectangle {
    width: 800; height: 600
    color: "#0000ff"
    focus: true
    property int keys: 0
    Keys.onPressed: keys += 1
    WebPageProcess {
        objectName: "page"
        x: 100; y: 50; width: 600; height: 400
        covers: [cover, disc]
    }
    Rectangle { id: cover; objectName: "cover"; x: 150; y: 100; width: 100; height: 100; color: "#ff0000" }
    Rectangle { id: disc; x: 400; y: 100; width: 100; height: 100; radius: 50; color: "#ff0000" }
    Popup {
        objectName: "dialog"
        x: 300; y: 300; width: 150; height: 100
        padding: 0
        closePolicy: Popup.NoAutoClose
        background: Rectangle { color: "#ffff00" }
    }
}
)";
const QUrl kGreenPage(QStringLiteral("data:text/html,<html><body style='background:%2300ff00'></body></html>"));
const QPoint kInPage(500, 350);
const QPoint kInCover(200, 150);

bool near(QRgb pixel, QColor expected)
{
    const int tolerance = 60;
    return qAbs(qRed(pixel) - expected.red()) < tolerance && qAbs(qGreen(pixel) - expected.green()) < tolerance
           && qAbs(qBlue(pixel) - expected.blue()) < tolerance;
}

bool alive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Real X input, as a remote's keys and a mouse arrive.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace

// The page in a helper process: drawn in the item's place with the controls
// over it showing through, keys left to the app, clicks reported, and the whole
// process gone with the item.
class TestWebPageProcess : public QObject {
    Q_OBJECT

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<WebPageProcess> m_page;

    // What reaches the screen (the helper's window included), in scene coordinates.
    QRgb screenPixel(QPoint scenePoint) const
    {
        const QPoint global = m_window->mapToGlobal(scenePoint);
        const QImage image = m_window->screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
        return image.isNull() ? 0 : image.pixel(0, 0);
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        WebPageProcess::setProgram(QStringLiteral(SOLVANTO_WEB_PAGE_PROGRAM));
        QQmlComponent component(&m_engine);
        component.setData(kScene, QUrl());
        QObject *root = component.create();
        QVERIFY2(root, qPrintable(component.errorString()));
        m_window = std::make_unique<QQuickWindow>();
        m_window->setFlags(Qt::FramelessWindowHint);
        m_window->resize(800, 600);
        qobject_cast<QQuickItem *>(root)->setParentItem(m_window->contentItem());
        root->setParent(m_window.get());
        m_window->show();
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(QTest::qWaitForWindowActive(m_window.get())); // X's key focus, for xdotool's keys
        m_page = root->findChild<WebPageProcess *>(QStringLiteral("page"));
        QVERIFY(m_page);
        m_page->setUrl(kGreenPage);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->running(), 10000);
    }

    void drawsThePageInPlaceWithTheCoverShowing()
    {
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel(kInPage), Qt::green), 30000);
        QVERIFY(near(screenPixel(kInCover), Qt::red));
        QVERIFY(near(screenPixel({50, 300}), Qt::blue));
        // The disc is cut out as a disc: the page shows in its box's corners.
        QVERIFY(near(screenPixel({450, 150}), Qt::red));
        QVERIFY(near(screenPixel({405, 105}), Qt::green));
    }

    // The cut-out follows the cover: gone when it hides, back when it shows.
    void coverCutOutFollowsItsVisibility()
    {
        QQuickItem *cover = m_window->findChild<QQuickItem *>(QStringLiteral("cover"));
        cover->setVisible(false);
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel(kInCover), Qt::green), 5000);
        cover->setVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel(kInCover), Qt::red), 5000);
        cover->setOpacity(0);
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel(kInCover), Qt::green), 5000);
        cover->setOpacity(1);
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel(kInCover), Qt::red), 5000);
    }

    // A dialog that opens over the page is not drawn under the helper's window:
    // the window hides while the dialog is open and shows again after it.
    void dialogHidesThePage()
    {
        QObject *dialog = m_window->findChild<QObject *>(QStringLiteral("dialog"));
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel(kInPage), Qt::green), 30000);
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel({375, 350}), Qt::yellow), 5000);
        QVERIFY(near(screenPixel(kInPage), Qt::blue));
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel(kInPage), Qt::green), 5000);
        QVERIFY(near(screenPixel({375, 350}), Qt::green));
    }

    // Keys typed with the pointer over the page still reach the app's window;
    // a click on the page is reported.
    void keysStayWithTheAppAndClicksAreReported()
    {
        QObject *root = m_window->contentItem()->childItems().constFirst();
        const int keysBefore = root->property("keys").toInt();
        const QPoint overPage = m_window->mapToGlobal(kInPage);
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(overPage.x()), QString::number(overPage.y())}));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Right")}));
        QTRY_VERIFY_WITH_TIMEOUT(root->property("keys").toInt() > keysBefore, 5000);

        QSignalSpy clicked(m_page.data(), &WebPageProcess::clicked);
        QVERIFY(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 5000);
    }

    // The window follows the item when the scene moves it.
    void followsTheItem()
    {
        m_page->setX(150);
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel({120, 300}), Qt::blue), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel({720, 300}), Qt::green), 5000);
        // Grown (the side panel gone): the new part shows the page too, and
        // the cover's cut-out stays where it was.
        m_page->setWidth(640);
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel({775, 300}), Qt::green), 5000);
        QVERIFY(near(screenPixel(kInCover), Qt::red));
        m_page->setVisible(false);
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel(kInPage), Qt::blue), 5000);
        m_page->setVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel(kInPage), Qt::green), 5000);
    }

    // The item goes: its helper and the web engine's processes end with it.
    void endsWithTheItem()
    {
        const QProcess *process = m_page->findChild<QProcess *>();
        QVERIFY(process);
        const qint64 pid = process->processId();
        QVERIFY(alive(pid));
        delete m_page.data();
        QTRY_VERIFY_WITH_TIMEOUT(!alive(pid), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(near(screenPixel(kInPage), Qt::blue), 5000);
    }
};

QTEST_MAIN(TestWebPageProcess)
#include "tst_web_page_process.moc"
