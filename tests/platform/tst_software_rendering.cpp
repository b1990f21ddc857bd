// The software renderer's setting is the app's own: a value the user set wins,
// and the programs the app starts get the environment the app was started with.
#include "platform/software_rendering.h"

#include <QProcess>
#include <QTest>

class TestSoftwareRendering : public QObject {
    Q_OBJECT

    static QString childSees(const char *name)
    {
        QProcess env;
        env.setProcessEnvironment(SoftwareRendering::environmentForChildren());
        env.start(QStringLiteral("/usr/bin/env"), {});
        if (!env.waitForFinished(10000))
            return QStringLiteral("(env did not run)");
        const QByteArray prefix = QByteArray(name) + '=';
        for (const QByteArray &line : env.readAllStandardOutput().split('\n')) {
            if (line.startsWith(prefix))
                return QString::fromUtf8(line.mid(prefix.size()));
        }
        return QStringLiteral("(unset)");
    }

private slots:
    // configure() keeps what it learns for the rest of the process, so the
    // user's case runs first, while the variable is still the user's.
    void userValueIsKeptForAll()
    {
        qputenv("DRAW_USE_LLVM", "1");
        SoftwareRendering::configure();
        QCOMPARE(qgetenv("DRAW_USE_LLVM"), QByteArray("1"));
        QCOMPARE(childSees("DRAW_USE_LLVM"), QStringLiteral("1"));
        qunsetenv("DRAW_USE_LLVM");
    }

    void addedValueStaysInThisProcess()
    {
        qputenv("SOLVANTO_TEST_MARKER", "kept");
        SoftwareRendering::configure();
        QCOMPARE(qgetenv("DRAW_USE_LLVM"), QByteArray("0"));
        QCOMPARE(childSees("DRAW_USE_LLVM"), QStringLiteral("(unset)"));
        QCOMPARE(childSees("SOLVANTO_TEST_MARKER"), QStringLiteral("kept"));
    }

    // Qt's own variable decides when set; Mesa's "always software" means no GPU.
    // (Without either, the machine decides: whether it has a render node.)
    void sceneGraphFollowsTheSettings_data()
    {
        QTest::addColumn<QByteArray>("backend");
        QTest::addColumn<QByteArray>("alwaysSoftware");
        QTest::addColumn<bool>("software");
        QTest::newRow("software asked for") << QByteArray("software") << QByteArray() << true;
        QTest::newRow("OpenGL asked for, even if emulated") << QByteArray("rhi") << QByteArray("1") << false;
        QTest::newRow("Mesa draws in software") << QByteArray() << QByteArray("1") << true;
        QTest::newRow("Mesa told false") << QByteArray("rhi") << QByteArray("false") << false;
    }

    void sceneGraphFollowsTheSettings()
    {
        QFETCH(QByteArray, backend);
        QFETCH(QByteArray, alwaysSoftware);
        QFETCH(bool, software);
        const auto set = [](const char *name, const QByteArray &value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("QT_QUICK_BACKEND", backend);
        set("LIBGL_ALWAYS_SOFTWARE", alwaysSoftware);
        SoftwareRendering::chooseSceneGraph();
        QCOMPARE(SoftwareRendering::sceneGraphIsSoftware(), software);
        qunsetenv("QT_QUICK_BACKEND");
        qunsetenv("LIBGL_ALWAYS_SOFTWARE");
    }
};

QTEST_GUILESS_MAIN(TestSoftwareRendering)
#include "tst_software_rendering.moc"
