// Screen-wide pictures: they cover the box, decoded no wider than it and never
// enlarged (a small poster behind a whole screen once became 1920×2688 pixels).
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(SolvantoPlugin)

class BackdropTest : public QObject {
    Q_OBJECT

private slots:
    void coversTheBoxWithoutEnlargingThePicture_data()
    {
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QSize>("decodedSize");
        QTest::addColumn<QRectF>("drawnRect");

        // Box 1920×1080. A portrait picture covers it by width, top-aligned;
        // a picture wider than the box is cut at both sides.
        QTest::newRow("small poster keeps its size") << QSize(30, 42) << QSize(30, 42) << QRectF(0, 0, 1920, 2688);
        QTest::newRow("large poster shrinks to the box's width")
            << QSize(3000, 4200) << QSize(1920, 2688) << QRectF(0, 0, 1920, 2688);
        QTest::newRow("wide picture shrinks, then covers by height")
            << QSize(4000, 1000) << QSize(1920, 480) << QRectF(-1200, 0, 4320, 1080);
    }

    void coversTheBoxWithoutEnlargingThePicture()
    {
        QFETCH(QSize, pictureSize);
        QFETCH(QSize, decodedSize);
        QFETCH(QRectF, drawnRect);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage picture(pictureSize, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString file = dir.filePath(QStringLiteral("picture.png"));
        QVERIFY(picture.save(file));

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Solvanto
            Window {
                width: 1920; height: 1080
                Backdrop { objectName: "backdrop"; width: 1920; height: 1080 }
            })",
                          QUrl());
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        auto *backdrop = window->findChild<QQuickItem *>(QStringLiteral("backdrop"));
        QVERIFY(backdrop);
        backdrop->setProperty("source", QUrl::fromLocalFile(file));
        auto *shown = backdrop->findChild<QQuickItem *>(QStringLiteral("backdropPicture"));
        QVERIFY(shown);
        QTRY_COMPARE(shown->property("status").toInt(), 1); // Image.Ready

        QCOMPARE(QSizeF(shown->implicitWidth(), shown->implicitHeight()), QSizeF(decodedSize));
        QCOMPARE(QRectF(shown->x(), shown->y(), shown->width(), shown->height()), drawnRect);
        QVERIFY(shown->isVisible());
        QVERIFY(backdrop->clip());
    }
};

QTEST_MAIN(BackdropTest)
#include "tst_backdrop.moc"
