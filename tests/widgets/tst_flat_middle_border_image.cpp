// A glow or shadow drawn as nine pieces, its middle unfiltered: the pieces
// tile the box, and on screen it looks as the BorderImage it stands for. The
// tiles' focus glow, drawn so on the software renderer, shows once a tile has
// stopped growing and goes with the focus at once.
#include "app/qml_modules.h"
#include "flat_middle_border_image.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

class FlatMiddleBorderImageTest : public QObject {
    Q_OBJECT

private slots:
    // The renderer these pieces are for; where GL draws the glow, a shader does.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void piecesTileTheBox_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<qreal>("border");
        QTest::newRow("card") << QRectF(0, 0, 330, 465) << 55.0;
        QTest::newRow("fractional") << QRectF(0.5, 0, 200.25, 110.75) << 38.0;
        QTest::newRow("just two borders") << QRectF(0, 0, 110, 110) << 55.0;
    }

    void piecesTileTheBox()
    {
        QFETCH(QRectF, box);
        QFETCH(qreal, border);
        const QSizeF picture(2 * border + 1, 2 * border + 1);
        const auto pieces = FlatMiddleBorderImage::pieces(picture, box, border);
        QCOMPARE(pieces.size(), 9);
        qreal area = 0;
        qreal pictureArea = 0;
        for (const auto &[from, to] : pieces) {
            QVERIFY(to.isEmpty() || box.contains(to));
            QVERIFY(QRectF(QPointF(0, 0), picture).contains(from));
            area += to.width() * to.height();
            pictureArea += from.width() * from.height();
        }
        // Inside the box and adding up to it: no gap, no overlap.
        QCOMPARE(area, box.width() * box.height());
        QCOMPARE(pictureArea, picture.width() * picture.height());
        // Corners at their own size, the middle from the picture's middle pixel.
        QCOMPARE(pieces.first().second, QRectF(box.topLeft(), QSizeF(border, border)));
        QCOMPARE(pieces.last().second.bottomRight(), box.bottomRight());
        QCOMPARE(pieces[FlatMiddleBorderImage::kMiddle].first, QRectF(border, border, 1, 1));
    }

    void nothingWhenTooSmall()
    {
        QVERIFY(FlatMiddleBorderImage::pieces(QSizeF(111, 111), QRectF(0, 0, 100, 400), 55).isEmpty());
        QVERIFY(FlatMiddleBorderImage::pieces(QSizeF(100, 111), QRectF(0, 0, 400, 400), 55).isEmpty());
        QVERIFY(FlatMiddleBorderImage::pieces(QSizeF(111, 111), QRectF(0, 0, 400, 400), 0).isEmpty());
    }

    // The tile glow over a grey ground, as a BorderImage and as this item, at
    // a focus-grown scale: the same pixels but for rounding at piece edges.
    void looksAsTheBorderImage()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Solvanto.Widgets
            Window {
                id: root
                width: 900; height: 600; color: "#404040"
                readonly property string glow: "qrc:/Solvanto/Core/assets/images/glow_25.png"
                BorderImage {
                    x: 40; y: 60; width: 330; height: 465; scale: 1.1
                    source: root.glow
                    border { left: 55; top: 55; right: 55; bottom: 55 }
                    horizontalTileMode: BorderImage.Stretch; verticalTileMode: BorderImage.Stretch
                }
                FlatMiddleBorderImage {
                    x: 490; y: 60; width: 330; height: 465; scale: 1.1
                    source: root.glow; border: 55
                }
            })",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage frame = window->grabWindow().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = frame.width() / qreal(window->width());
        int differing = 0;
        int maxDifference = 0;
        for (int y = 40; y < 545; ++y) {
            for (int x = 20; x < 430; ++x) {
                const QRgb a = frame.pixel(QPoint(x, y) * ratio);
                const QRgb b = frame.pixel(QPoint(x + 450, y) * ratio);
                const int d
                    = std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
                maxDifference = std::max(maxDifference, d);
                differing += d > 3;
            }
        }
        // The glow is there at all: its middle lightens the grey ground.
        QVERIFY(qRed(frame.pixel(QPoint(655, 290) * ratio)) > 0x40 + 40);
        QVERIFY2(differing < 400,
                 qPrintable(QStringLiteral("%1 pixels differ, by up to %2").arg(differing).arg(maxDifference)));
    }

    void focusGlowWaitsForTheTileToSettle()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Solvanto.Widgets
            Window {
                width: 600; height: 300
                TVFocusable { objectName: "a"; x: 40; y: 60; width: 200; height: 120; focusScale: 1.1 }
                TVFocusable { objectName: "b"; x: 320; y: 60; width: 200; height: 120; focusScale: 1.1 }
            })",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *a = window->findChild<QQuickItem *>(QStringLiteral("a"));
        auto *b = window->findChild<QQuickItem *>(QStringLiteral("b"));
        auto *glowA = a->findChild<QQuickItem *>(QStringLiteral("focusGlow"));
        auto *glowB = b->findChild<QQuickItem *>(QStringLiteral("focusGlow"));
        QVERIFY(glowA && glowB);

        a->forceActiveFocus();
        QVERIFY(!glowA->property("active").toBool()); // still growing
        QTRY_VERIFY(glowA->property("active").toBool());
        QTRY_COMPARE(glowA->property("strength").toReal(), 1.0);

        b->forceActiveFocus();
        QVERIFY(!glowA->property("active").toBool());
        QVERIFY(!glowB->property("active").toBool());
        QTRY_VERIFY(glowB->property("active").toBool());
    }
};

QTEST_MAIN(FlatMiddleBorderImageTest)
#include "tst_flat_middle_border_image.moc"
