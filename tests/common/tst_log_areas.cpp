#include <QProcess>
#include <QtTest>

// The app's log lines through their logging categories: by default each line
// is written to stdout exactly as given (no level, time or category), flushed
// as it is written; QT_LOGGING_RULES silences an area, or only its info lines,
// or adds its debug lines, and leaves the other areas as they are. Qt's own
// messages stay on stderr in Qt's format. The lines come from log_probe, run
// as a process of its own so the rules are read as the app reads them.
class TestLogAreas : public QObject {
    Q_OBJECT

private slots:
    void rulesPickTheLines_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("qtMessage");

        const QString request = "Requesting API: videolist";
        const QString detail = "Answer (videolist): 2 KiB";
        const QString failed = "Network Error (videolist): Connection refused";
        const QString homeFailed = "Home Page Init Error: \"wd\" was ";
        const QString homeStart = "Home Page: Initializing data...";
        const QString notice = "Fetch Announcement Error: TypeError: data is not an object";

        QTest::newRow("no rules") << QString() << QStringList{request, failed, homeFailed, homeStart, notice} << true;
        QTest::newRow("api silenced") << "solvanto.api=false" << QStringList{homeFailed, homeStart, notice} << true;
        QTest::newRow("api: failures only")
            << "solvanto.api.info=false" << QStringList{failed, homeFailed, homeStart, notice} << true;
        QTest::newRow("api widened to debug")
            << "solvanto.api.debug=true" << QStringList{request, detail, failed, homeFailed, homeStart, notice} << true;
        QTest::newRow("home silenced") << "solvanto.home=false" << QStringList{request, failed, notice} << true;
        QTest::newRow("home: failures only")
            << "solvanto.home.info=false" << QStringList{request, failed, homeFailed, notice} << true;
        QTest::newRow("player silenced, api info off")
            << "solvanto.player=false\nsolvanto.api.info=false" << QStringList{failed, homeFailed, homeStart} << true;
        QTest::newRow("Qt's own silenced")
            << "qt.probe=false" << QStringList{request, failed, homeFailed, homeStart, notice} << false;
    }

    void rulesPickTheLines()
    {
        QFETCH(QString, rules);
        QFETCH(QStringList, lines);
        QFETCH(bool, qtMessage);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_LOGGING_RULES");
        environment.remove("QT_MESSAGE_PATTERN");
        if (!rules.isEmpty())
            environment.insert("QT_LOGGING_RULES", QString(rules).replace('\n', ';'));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QCoreApplication::applicationDirPath() + "/log_probe");
        QVERIFY2(probe.waitForStarted(), qPrintable(probe.errorString()));

        // The probe waits for an answer after its first line: that line must
        // have reached the pipe without the process ending.
        QTRY_VERIFY_WITH_TIMEOUT(probe.canReadLine(), 10000);
        QCOMPARE(probe.readLine(), QByteArray("Log probe: waiting\n"));
        probe.write("go\n");
        probe.closeWriteChannel();
        QVERIFY(probe.waitForFinished(10000));
        QCOMPARE(probe.exitCode(), 0);

        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        QCOMPARE(out, lines.isEmpty() ? QString() : lines.join('\n') + '\n');

        const QString err = QString::fromUtf8(probe.readAllStandardError());
        QCOMPARE(err.contains("qt.probe: a message of Qt's own"), qtMessage);
        QVERIFY2(!err.contains("Error") && !err.contains("Requesting"), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestLogAreas)
#include "tst_log_areas.moc"
