// Screen-wide pictures: cut at the pixels the box fills, the top of a tall picture
// kept, darkened in the picture itself towards the ground beneath and opaque, so a
// frame draws them as a copy; never larger than the box.
#include "app/qml_modules.h"
#include "rounded_picture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Red above, blue below.
QByteArray topAndBottom(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(0, 0, size.width(), size.height() / 2, Qt::red);
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return file;
}

} // namespace

class BackdropTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QUrl m_picture; // 300 × 420, red above and blue below

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile file(m_dir.filePath(QStringLiteral("picture.png")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(topAndBottom(QSize(300, 420))) > 0);
        m_picture = QUrl::fromLocalFile(file.fileName());
    }

    void coversTheBoxFromTheTop_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("topAligned");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        // Box 1920×1080. A portrait picture covers it by width: from its top only
        // red shows; around its middle both halves.
        QTest::newRow("small poster, top") << QSize(30, 42) << true << QColor(Qt::red) << QColor(Qt::red);
        QTest::newRow("large poster, top") << QSize(3000, 4200) << true << QColor(Qt::red) << QColor(Qt::red);
        QTest::newRow("small poster, middle") << QSize(30, 42) << false << QColor(Qt::red) << QColor(Qt::blue);
        // A wide picture covers by height and loses its sides.
        QTest::newRow("wide picture") << QSize(4000, 1000) << true << QColor(Qt::red) << QColor(Qt::blue);
    }

    void coversTheBoxFromTheTop()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, topAligned);
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        const QSize box(1920, 1080);
        const QImage cut = RoundedPicture::cutOut(topAndBottom(picture), box, RoundedPicture::Cut{0, topAligned, 1});
        QCOMPARE(cut.size(), box);
        QVERIFY(!cut.hasAlphaChannel()); // opaque: drawn as a copy
        QCOMPARE(QColor(cut.pixel(box.width() / 2, 2)), top);
        QCOMPARE(QColor(cut.pixel(box.width() / 2, box.height() - 3)), bottom);
    }

    // Darkened as if seen through the ground at that opacity: the picture times
    // its brightness plus the ground times the rest.
    void darkensTowardsTheGround_data()
    {
        QTest::addColumn<qreal>("brightness");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("over black") << 0.4 << QColor(Qt::black) << QColor(102, 0, 0);
        QTest::newRow("over a dark grey") << 0.2 << QColor(15, 15, 15) << QColor(63, 12, 12);
        QTest::newRow("full brightness") << 1.0 << QColor(Qt::black) << QColor(Qt::red);
    }

    void darkensTowardsTheGround()
    {
        QFETCH(qreal, brightness);
        QFETCH(QColor, ground);
        QFETCH(QColor, expected);
        RoundedPicture::Cut cut{0, true, brightness};
        cut.groundColor = ground;
        const QImage image = RoundedPicture::cutOut(topAndBottom(QSize(300, 420)), QSize(640, 360), cut);
        const QColor pixel = image.pixelColor(320, 10);
        QVERIFY2(qAbs(pixel.red() - expected.red()) <= 1 && qAbs(pixel.green() - expected.green()) <= 1
                     && qAbs(pixel.blue() - expected.blue()) <= 1,
                 qPrintable(pixel.name()));
        QCOMPARE(pixel.alpha(), 255);
    }

    // The scrim from one edge, baked in: the fade colour at that edge, the
    // middle colour halfway across, nothing at the opposite edge; each over
    // the darkened picture (red at 0.4 over black: 102, 0, 0).
    void fadesFromAnEdge_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<QPoint>("atEdge");
        QTest::addColumn<QPoint>("halfway");
        QTest::addColumn<QPoint>("opposite");
        QTest::newRow("left") << int(Qt::LeftEdge) << QPoint(0, 180) << QPoint(320, 180) << QPoint(639, 180);
        QTest::newRow("bottom") << int(Qt::BottomEdge) << QPoint(320, 359) << QPoint(320, 180) << QPoint(320, 0);
    }

    void fadesFromAnEdge()
    {
        QFETCH(int, edge);
        QFETCH(QPoint, atEdge);
        QFETCH(QPoint, halfway);
        QFETCH(QPoint, opposite);
        RoundedPicture::Cut cut{0, true, 0.4};
        cut.fadeEdge = edge;
        cut.fadeColor = QColor(0, 0, 40);
        cut.fadeMiddle = QColor(0, 0, 0, 204);
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        const QImage image = RoundedPicture::cutOut(file, QSize(640, 360), cut);
        const auto near = [&](QPoint at, QColor expected) {
            const QColor pixel = image.pixelColor(at);
            return qAbs(pixel.red() - expected.red()) <= 2 && qAbs(pixel.green() - expected.green()) <= 2
                   && qAbs(pixel.blue() - expected.blue()) <= 2 && pixel.alpha() == 255;
        };
        QVERIFY2(near(atEdge, QColor(0, 0, 40)), qPrintable(image.pixelColor(atEdge).name()));
        QVERIFY2(near(halfway, QColor(20, 0, 0)), qPrintable(image.pixelColor(halfway).name()));
        QVERIFY2(near(opposite, QColor(102, 0, 0)), qPrintable(image.pixelColor(opposite).name()));
    }

    // The item as screens use it: shown once its picture is cut at the box's size.
    void backdropItemShowsThePicture()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Solvanto.Widgets
            Window {
                width: 1920; height: 1080
                Backdrop { objectName: "backdrop"; width: 1920; height: 1080; brightness: 0.4
                           fadeEdge: Qt.LeftEdge; fadeMiddle: "#cc000000" }
            })",
                          QUrl());
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        auto *backdrop = window->findChild<QQuickItem *>(QStringLiteral("backdrop"));
        QVERIFY(backdrop);
        QCOMPARE(backdrop->property("topAligned").toBool(), true);
        QCOMPARE(backdrop->property("radius").toReal(), 0.0);
        // The same scrim as an item while no picture shows, then only in the picture.
        auto *scrim = backdrop->findChild<QQuickItem *>(QStringLiteral("backdropScrim"));
        QVERIFY(scrim);
        QVERIFY(scrim->isVisible());
        backdrop->setProperty("source", m_picture);
        QTRY_COMPARE(backdrop->property("status").toInt(), int(RoundedPicture::Ready));
        QVERIFY(!scrim->isVisible());
    }

    // With OpenGL the texture alone keeps a screen-wide cut: when the item's
    // node goes (the item leaves the window and comes back) it is cut again.
    void showsAgainAfterLeavingTheWindow()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Solvanto.Widgets
            Window {
                width: 640; height: 360; visible: true; color: "black"
                // Screen-wide: too large for the cuts kept for later.
                Backdrop { objectName: "backdrop"; width: 2560; height: 1440 }
            })",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *backdrop = window->findChild<QQuickItem *>(QStringLiteral("backdrop"));
        QVERIFY(backdrop);
        backdrop->setProperty("source", m_picture);
        QTRY_COMPARE(backdrop->property("status").toInt(), int(RoundedPicture::Ready));
        const auto topIsRed = [window] { return QColor(window->grabWindow().pixel(320, 10)) == QColor(Qt::red); };
        QTRY_VERIFY(topIsRed());

        QQuickItem *content = window->contentItem();
        backdrop->setParentItem(nullptr);
        QTRY_VERIFY(QColor(window->grabWindow().pixel(320, 10)) == QColor(Qt::black));
        backdrop->setParentItem(content);
        QTRY_VERIFY(topIsRed());
    }
};

QTEST_MAIN(BackdropTest)
#include "tst_backdrop.moc"
