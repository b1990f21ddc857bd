// The preferences file as other programs (or damage) may leave it: entries whose key
// or value is not UTF-8, and a byte-order mark, survive the app rewriting the file.
#include "log_capture.h"
#include "platform/preferences.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

class TestPreferences : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void foreignBytesSurviveARewrite_data()
    {
        QTest::addColumn<QByteArray>("line"); // one raw line of the stored file
        QTest::addColumn<QString>("key"); // how the app reads that entry's key ("" = skip)
        QTest::addColumn<QString>("value");

        // clang-format off
        QTest::newRow("plain") << QByteArray("plain=abc") << "plain" << "abc";
        QTest::newRow("latin-1 value") << QByteArray("title=caf\xE9") << "title" << QString();
        QTest::newRow("invalid bytes in a value") << QByteArray("bytes=a\xFF\xFE" "b") << "bytes" << QString();
        QTest::newRow("truncated sequence at the end") << QByteArray("cut=\xE6\x98") << "cut" << QString();
        QTest::newRow("overlong encoding") << QByteArray("overlong=\xC0\xAF") << "overlong" << QString();
        QTest::newRow("encoded surrogate") << QByteArray("surrogate=\xED\xA0\x80") << "surrogate" << QString();
        QTest::newRow("invalid key") << QByteArray("\xFFkey=1") << "" << QString();
        QTest::newRow("invalid key and value") << QByteArray("k\x80\x81=v\xFE") << "" << QString();
        QTest::newRow("UTF-8 value") << QByteArray("name=\xE6\x98\x9F\xE6\xB2\xB3") << "name" << QString::fromUtf8("星河");
        // clang-format on
    }

    // The app changes another entry; the foreign line is written back byte for byte
    // and everything else reads as before.
    void foreignBytesSurviveARewrite()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString path = m_dir.filePath(QString("%1.ini").arg(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nprogress_1_0_0=125\nsearch_history=\xE6\x98\x9F, abc\n" + line + "\n");
        file.close();

        Preferences &store = Preferences::instance();
        store.setFilePath(path);
        QCOMPARE(store.integer("progress_1_0_0"), std::optional<qint64>(125));
        if (!key.isEmpty() && !value.isNull())
            QCOMPARE(store.text(key), std::optional<QString>(value));
        QVERIFY(store.setText("added", "new"));
        QVERIFY(store.setInteger("progress_1_0_0", 130));
        store.sync();

        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray rewritten = file.readAll();
        file.close();
        QVERIFY2(rewritten.contains("\n" + line + "\n"), rewritten.constData());
        store.setFilePath(path); // read from the file anew
        QCOMPARE(store.text("added"), std::optional<QString>("new"));
        QCOMPARE(store.integer("progress_1_0_0"), std::optional<qint64>(130));
        QCOMPARE(store.textList("search_history"), QStringList({QString::fromUtf8("星"), "abc"}));
        if (!key.isEmpty() && !value.isNull())
            QCOMPARE(store.text(key), std::optional<QString>(value));
        store.setFilePath(QString());
    }

    // Another instance tells that the file changed by its size and its time to
    // the millisecond; an update of the same size in the same millisecond as
    // the last write must still leave a later time, or that instance would
    // write its older copy back over it.
    void updateLeavesALaterTime()
    {
        const QString path = m_dir.filePath("later.ini");
        Preferences &store = Preferences::instance();
        store.setFilePath(path);
        QVERIFY(store.update([&] { store.setText("list", "a1"); }));
        store.sync();

        // The last write as the clock of a faster writer saw it.
        const QDateTime found = QDateTime::currentDateTime().addSecs(5);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(found, QFileDevice::FileModificationTime));
        file.close();

        QVERIFY(store.update([&] { store.setText("list", "b2"); }));
        QVERIFY2(QFileInfo(path).lastModified() > found,
                 qPrintable(QFileInfo(path).lastModified().toString(Qt::ISODateWithMs)));
        store.setFilePath(path); // read from the file anew
        QCOMPARE(store.text("list"), std::optional<QString>("b2"));
        store.setFilePath(QString());
    }

    // Keys the app builds from title ids keep their characters, marks included.
    // A file far larger than the store ever writes (50 MB, as old builds let a
    // server's long ids grow it) is moved aside unchanged when the store opens,
    // and a new one started: opening and the next write cost no stall.
    void oversizedFileIsMovedAside()
    {
        const QString path = m_dir.filePath("large.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nserver=http://kept.example\n");
        const QByteArray line = "progress_" + QByteArray(100 * 1024, 'x') + "_0_0=600\n";
        while (file.size() < 50 * 1000 * 1000)
            file.write(line);
        file.close();
        const qint64 size = QFileInfo(path).size();

        LogCapture log;
        Preferences &store = Preferences::instance();
        QElapsedTimer clock;
        clock.start();
        store.setFilePath(path);
        QVERIFY(store.isAvailable());
        QVERIFY(!store.contains("server"));
        QVERIFY(store.setText("server", "http://new.example"));
        store.sync();
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString("%1 ms").arg(clock.elapsed())));
        QCOMPARE(log.lines(), QStringList({"Preferences Error: the preferences file is larger than 1024 KiB; "
                                           "kept as large.ini.too-large, a new one started"}));
        QCOMPARE(QFileInfo(path + ".too-large").size(), size);
        QVERIFY(QFileInfo(path).size() < 1024);
        store.setFilePath(path); // read anew: small now, kept
        QCOMPARE(store.text("server"), std::optional<QString>("http://new.example"));
        QCOMPARE(log.lines().size(), 1);
        store.setFilePath(QString());
    }

    // Writes queued with inBackground() rewrite a file at the size limit on the
    // writer thread: the calling thread's timer never runs late by 200 ms, and a
    // read after them sees the last one, as the file does.
    void backgroundWritesLeaveTheCallerFree()
    {
        const QString path = m_dir.filePath("background.ini");
        Preferences &store = Preferences::instance();
        store.setFilePath(path);
        for (int i = 0; QFileInfo(path).size() < Preferences::kMaxFileBytes - 64 * 1024; ++i) {
            for (int k = 0; k < 20; ++k)
                store.setText(QString("progress_%1_0_%2").arg(i).arg(k), QString(100, u'位'));
            store.sync();
        }

        qint64 worstLateMs = 0;
        QElapsedTimer sinceTick;
        QTimer ticks;
        ticks.setInterval(20);
        connect(&ticks, &QTimer::timeout, this, [&] { worstLateMs = std::max(worstLateMs, sinceTick.restart() - 20); });
        sinceTick.start();
        ticks.start();
        for (int i = 1; i <= 20; ++i) {
            store.inBackground([&store, i] { store.update([&store, i] { store.setInteger("last", i); }); });
            QTest::qWait(25);
        }
        QThread *ranOn = nullptr;
        store.inBackground([&ranOn] { ranOn = QThread::currentThread(); });
        const std::optional<qint64> last = store.integer("last"); // waits for the writes
        ticks.stop();
        QVERIFY(ranOn && ranOn != QThread::currentThread());
        QCOMPARE(last, std::optional<qint64>(20));
        QVERIFY2(worstLateMs < 200, qPrintable(QString("held %1 ms").arg(worstLateMs)));
        QVERIFY(QFileInfo(path).size() < Preferences::kMaxFileBytes);
        store.setFilePath(path); // read from the file anew
        QCOMPARE(store.integer("last"), std::optional<qint64>(20));
        store.setFilePath(QString());
    }

    void keysWithUnusualCharacters()
    {
        const QString path = m_dir.filePath("keys.ini");
        Preferences &store = Preferences::instance();
        store.setFilePath(path);
        const QStringList keys{QString(QChar(0xFEFF)) + "bom",
                               "a/b",
                               "a%2Fb",
                               "..\\x",
                               QString::fromUcs4(U"\U0010FF80x"),
                               "[General]",
                               "k=v",
                               "semi;colon",
                               "  spaced  ",
                               "\"quoted\""};
        for (const QString &key : keys)
            QVERIFY(store.setText(key, "v:" + key));
        store.sync();
        store.setFilePath(path);
        for (const QString &key : keys)
            QCOMPARE(store.text(key), std::optional<QString>("v:" + key));
        store.setFilePath(QString());
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
