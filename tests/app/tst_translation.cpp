// The real interface in both languages: Chinese as written without a
// translator, English with the built-in catalogue installed before the root
// component loads, as the app does for --lang en.
#include "app/language_choice.h"
#include "catalogue_fixture.h"
#include "home_page_state.h"
#include "app/qml_modules.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTranslator>

namespace {

// The texts of the visible Text items under `item`.
void collectTexts(QQuickItem *item, QStringList *texts)
{
    // isVisible() already accounts for hidden ancestors, but opacity() is the item's own value.
    // Returning here skips the whole subtree, so a child with opacity 1 under a fully transparent
    // parent is not counted as shown.
    if (!item->isVisible() || item->opacity() == 0)
        return;
    // Matched by class name, which also covers QML types derived from Text, without needing Qt's
    // private header.
    if (item->inherits("QQuickText"))
        texts->append(item->property("text").toString());
    // Follows the visual tree, not QObject ownership, and does not look at geometry: a text
    // scrolled outside the window is still collected.
    for (QQuickItem *child : item->childItems())
        collectTexts(child, texts);
}

QStringList textsUnder(QQuickItem *item)
{
    QStringList texts;
    collectTexts(item, &texts);
    return texts;
}

} // namespace

class TestTranslation : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> m_catalogue;

private slots:
    void initTestCase()
    {
        m_catalogue = std::make_unique<CatalogueFixture>();
        // No update dialog over the screens under test.
        m_catalogue->server->setOfferedAppVersion(QStringLiteral(SOLVANTO_VERSION));
    }

    void interfaceTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("sidebar"); // texts the sidebar shows
        QTest::addColumn<QStringList>("home"); // texts the home screen shows
        QTest::addColumn<QStringList>("about"); // texts the about section shows
        QTest::addColumn<QStringList>("absent"); // texts of the other language, nowhere

        // The two lists run parallel, entry by entry: 0 to 3 are the sidebar, 4 to 6 the home
        // screen, 7 the about section. Each row passes the other language's whole list as
        // `absent`, so a new text must be added to both at the same position.
        const QStringList zh{"首页", "搜索", "历史", "关于", "正在热播", "立即播放", "详情介绍", "官方网址"};
        const QStringList en{"Home", "Search", "History", "About", "Trending", "Play", "Details", "Website"};
        QTest::newRow("zh") << "zh" << zh.mid(0, 4) << zh.mid(4, 3)
                            << QStringList{"官方网址", "© Solvanto. 保留所有权利。"} << en;
        QTest::newRow("en") << "en" << en.mid(0, 4) << en.mid(4, 3)
                            << QStringList{"Website", "© Solvanto. All rights reserved."} << zh;
    }

    // Each row builds its own engine after installing its translator, so every binding is first
    // evaluated in the language under test. The translator is declared before the engine and
    // therefore outlives it.
    void interfaceTexts()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, sidebar);
        QFETCH(QStringList, home);
        QFETCH(QStringList, about);
        QFETCH(QStringList, absent);

        QTranslator translator;
        // Must succeed for "zh" as well, although the Chinese texts need no translation.
        QVERIFY(installInterfaceTranslator(*QCoreApplication::instance(), translator, language));
        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/");
        engine.load(QUrl("qrc:/Solvanto/MyApp.qml"));
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        auto *homePage = window->findChild<QQuickItem *>("homePage");
        QVERIFY(homePage);
        auto *state = homePage->property("state").value<HomePageState *>();
        QVERIFY(state);
        // The section count matters here too: the last index is computed from it further down.
        QTRY_VERIFY_WITH_TIMEOUT(!state->isLoading() && state->sectionRecords().size() > 4, 10000);
        QVERIFY(!state->hasError());

        auto *sidebarItem = window->findChild<QQuickItem *>("sidebar");
        QVERIFY(sidebarItem);
        QStringList shown;
        // The comma expression collects the texts afresh on each poll and then tests them; the
        // extra parentheses keep the macro from splitting it into two arguments. `shown` is left
        // holding the last poll, which the loop below checks.
        QTRY_VERIFY_WITH_TIMEOUT((shown = textsUnder(sidebarItem), shown.contains(sidebar.last())), 5000);
        for (const QString &text : sidebar)
            QVERIFY2(shown.contains(text), qPrintable(text + " not in the sidebar: " + shown.join(" | ")));
        QTRY_VERIFY_WITH_TIMEOUT((shown = textsUnder(window->contentItem()), shown.contains(home.first())), 10000);
        for (const QString &text : home)
            QVERIFY2(shown.contains(text), qPrintable(text + " not on the home screen: " + shown.join(" | ")));
        // Taken before the section changes, because the home texts may no longer be visible
        // afterwards. It covers the whole window, sidebar included.
        QStringList everything = shown;

        // The about section, the sidebar's last entry.
        state->selectSection(int(state->sectionRecords().size()) - 1);
        QTRY_VERIFY_WITH_TIMEOUT((shown = textsUnder(window->contentItem()), shown.contains(about.first())), 5000);
        for (const QString &text : about)
            QVERIFY2(shown.contains(text), qPrintable(text + " not on the about screen: " + shown.join(" | ")));
        // QStringList matches a regular expression against whole entries, so the text has to end
        // with the port's digits. Any port is accepted.
        QVERIFY2(shown.contains(QRegularExpression(language == "en" ? "^Connected to: http://127\\.0\\.0\\.1:\\d+"
                                                                    : "^连接地址：http://127\\.0\\.0\\.1:\\d+")),
                 qPrintable(shown.join(" | ")));
        everything += shown;
        // Compares whole texts, not parts: "Play" would be found as a label of its own, but not
        // inside a longer sentence.
        for (const QString &text : absent)
            QVERIFY2(!everything.contains(text), qPrintable(text + " shown in " + language));

        // An installed translator serves the whole application, so it is taken out before the next
        // row runs.
        QCoreApplication::removeTranslator(&translator);
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before the tests run, since the translator is installed on
    // its instance.
    QGuiApplication app(argc, argv);
    TestTranslation test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translation.moc"
