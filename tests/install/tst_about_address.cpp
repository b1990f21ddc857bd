// The about page's line with the catalogue address in use, on its own
// (offscreen): shown with or without the site box, below it, in the body text
// colour, without a password the address may carry.
#include "common/api.h"
#include "item_search.h"
#include "app/qml_modules.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

class TestAboutAddress : public QObject {
    Q_OBJECT

private slots:
    void addressLine_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("site"); // the server's own site address ("" = no box)
        QTest::addColumn<QString>("shown");

        // clang-format off
        QTest::newRow("demo catalogue, no site box")
            << "http://127.0.0.1:8899" << "" << "连接地址：http://127.0.0.1:8899";
        QTest::newRow("under the site box")
            << "https://catalogue.example/vod" << "https://tv.example" << "连接地址：https://catalogue.example/vod";
        QTest::newRow("password left out")
            << "https://viewer:secret@catalogue.example" << "" << "连接地址：https://viewer@catalogue.example";
        // clang-format on
    }

    void addressLine()
    {
        QFETCH(QString, baseUrl);
        QFETCH(QString, site);
        QFETCH(QString, shown);

        const QUrl before = Api::baseUrl();
        Api::setBaseUrl(QUrl(baseUrl));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Solvanto.Home\nAboutPage { width: 1600; height: 900 }", QUrl());
        std::unique_ptr<QObject> page(component.createWithInitialProperties(
            {{QStringLiteral("siteConfig"), QVariantMap{{QStringLiteral("site"), site}}}}));
        Api::setBaseUrl(before);
        QVERIFY2(page, qPrintable(component.errorString()));
        auto *root = qobject_cast<QQuickItem *>(page.get());

        QQuickItem *line = findItem(root, QStringLiteral("aboutAddressInUse"));
        QVERIFY(line);
        QVERIFY(line->isVisible());
        QCOMPARE(line->property("text").toString(), shown);
        QCOMPARE(line->property("color").value<QColor>().rgba(), QColor::fromRgbF(1, 1, 1, 0.7).rgba());

        QQuickItem *box = findItem(root, QStringLiteral("aboutSiteBox"));
        QVERIFY(box);
        QCOMPARE(box->isVisible(), !site.isEmpty());
        if (box->isVisible())
            QVERIFY(line->y() >= box->y() + box->height());
    }

    // Texts of any length from the server stay on one line inside the page.
    void longTextsStayOnThePage()
    {
        const QString endless(5000, u'长');
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Solvanto.Home\nAboutPage { width: 1600; height: 900 }", QUrl());
        std::unique_ptr<QObject> page(component.createWithInitialProperties(
            {{QStringLiteral("siteConfig"), QVariantMap{{QStringLiteral("name"), endless},
                                                        {QStringLiteral("version"), QString(5000, u'9')},
                                                        {QStringLiteral("site"), "https://" + endless}}}}));
        QVERIFY2(page, qPrintable(component.errorString()));
        auto *root = qobject_cast<QQuickItem *>(page.get());
        const QRectF bounds(0, 0, root->width(), root->height());
        for (const char *name : {"aboutName", "aboutVersion", "aboutSite", "aboutSiteBox", "aboutAddressInUse"}) {
            QQuickItem *shown = findItem(root, QString::fromLatin1(name));
            QVERIFY2(shown, name);
            const QRectF box = shown->mapRectToItem(root, QRectF(0, 0, shown->width(), shown->height()));
            QVERIFY2(bounds.contains(box),
                     qPrintable(QString("%1 spans %2 to %3").arg(name).arg(box.left()).arg(box.right())));
            if (shown->property("lineCount").isValid())
                QCOMPARE(shown->property("lineCount").toInt(), 1);
        }
    }
};

QTEST_MAIN(TestAboutAddress)
#include "tst_about_address.moc"
