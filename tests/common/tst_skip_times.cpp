/*
 * Checks the skip lengths stored per title at three levels: the pure change of a stored JSON
 * array, the round trip through Preferences, and the arithmetic that turns lengths into playback
 * positions. The array is kept newest first, and a title with both lengths at zero has no entry.
 * Stored bytes are built and inspected by the helpers titles and ids, which work on the JSON
 * itself. The preferences file is set once before the tests and lies in a temporary directory.
 */
#include "common/skip_times.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// The per-title opening and ending lengths: how the stored array changes, its
// bound, long ids, bounded values and unreadable data; then the store itself.
class TestSkipTimes : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A stored array of `count` titles "t0", "t1", ... (newest first), opening 5 each.
    static QByteArray titles(int count)
    {
        QJsonArray entries;
        for (int i = 0; i < count; ++i)
            entries.append(QJsonObject{{"id", QString("t%1").arg(i)}, {"opening", 5}, {"ending", 0}});
        return QJsonDocument(entries).toJson(QJsonDocument::Compact);
    }

    // Keeps the stored order, which the tests rely on to see what stands at the head. Text that is
    // not a JSON array gives an empty list.
    static QStringList ids(const QByteArray &stored)
    {
        QStringList list;
        for (const QJsonValue &entry : QJsonDocument::fromJson(stored).array())
            list << entry.toObject().value("id").toString();
        return list;
    }

private slots:
    // Qt Test runs this before the other slots. Preferences is a shared instance, so without the
    // redirect the store test would write to whatever file it already uses.
    void initTestCase() { Preferences::instance().setFilePath(m_dir.filePath("prefs.ini")); }

    void withLengths_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("titleId");
        QTest::addColumn<int>("opening");
        QTest::addColumn<int>("ending");
        QTest::addColumn<int>("count"); // entries after the change; -1: refused
        QTest::addColumn<QString>("first"); // the id stored first
        QTest::addColumn<int>("openingRead"); // what reads back
        QTest::addColumn<int>("endingRead");
        const QString longId(300, QChar('x'));
        // clang-format off
        QTest::newRow("new title goes first") << titles(3) << "new" << 10 << 20 << 4 << "new" << 10 << 20;
        // t2 moves from the tail to the head with its new lengths; the count stays 3 because the
        // old entry is replaced, not doubled.
        QTest::newRow("set again moves to the head") << titles(3) << "t2" << 15 << 0 << 3 << "t2" << 15 << 0;
        // Zero for both lengths deletes the entry, which leaves t1 at the head and two titles in
        // all.
        QTest::newRow("off removes it") << titles(3) << "t0" << 0 << 0 << 2 << "t1" << 0 << 0;
        // The list is already full, so adding a title pushes another out and the count does not
        // grow.
        QTest::newRow("at most kMaxTitles") << titles(SkipTimes::kMaxTitles) << "new" << 5 << 5
                                            << SkipTimes::kMaxTitles << "new" << 5 << 5;
        // The entry is stored under the title key instead of the 300 characters, yet reading with
        // the full id must still find it.
        QTest::newRow("long id hashed") << titles(1) << longId << 30 << 0 << 2
                                        << SkipTimes::titleKey(longId) << 30 << 0;
        // An opening of 301 is held at 300, and an ending of 7 is stored as 5.
        QTest::newRow("lengths bounded") << titles(0) << "a" << 301 << 7 << 1 << "a" << 300 << 5;
        // An opening of -5 counts as 0, and with the ending also 0 nothing is added: t0 remains
        // the only entry.
        QTest::newRow("negative is off") << titles(1) << "a" << -5 << 0 << 1 << "t0" << 0 << 0;
        QTest::newRow("not JSON") << QByteArray("{oops") << "a" << 5 << 0 << -1 << "" << 0 << 0;
        QTest::newRow("not an array") << QByteArray("{\"id\":\"a\"}") << "a" << 5 << 0 << -1 << "" << 0 << 0;
        // clang-format on
    }

    void withLengths()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, titleId);
        QFETCH(int, opening);
        QFETCH(int, ending);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(int, openingRead);
        QFETCH(int, endingRead);
        QString error;
        const std::optional<QByteArray> updated = SkipTimes::withLengths(stored, titleId, {opening, ending}, &error);
        QCOMPARE(updated.has_value(), count >= 0);
        // A refusal gives no bytes and an error text, a success gives bytes and no error, so a
        // caller may test either one.
        QCOMPARE(error.isEmpty(), count >= 0);
        if (!updated)
            return;
        const QStringList stored_ids = ids(*updated);
        QCOMPARE(stored_ids.size(), count);
        QCOMPARE(stored_ids.first(), first);
        for (const QString &id : stored_ids)
            QVERIFY2(id.size() <= SkipTimes::kMaxIdInKey + 1, qPrintable(id));
        // The lookup takes the original id, not the stored one. The extra parentheses keep the
        // comma inside the braces from splitting the macro's arguments.
        QCOMPARE(SkipTimes::lengthsIn(*updated, titleId), (SkipTimes::Lengths{openingRead, endingRead}));
    }

    // Through the store: written, read back, removed when off; an unreadable
    // value is replaced rather than blocking every later change.
    void storeAndRead()
    {
        Preferences::instance().setText(SkipTimes::storageKey(), "not json");
        QCOMPARE(SkipTimes::read("77"), SkipTimes::Lengths{});
        // The pure function refuses unreadable data, as the table above shows, but the store must
        // start afresh and succeed.
        QVERIFY(SkipTimes::store("77", {10, 25}));
        QCOMPARE(SkipTimes::read("77"), (SkipTimes::Lengths{10, 25}));
        QCOMPARE(SkipTimes::read("78"), SkipTimes::Lengths{});
        QVERIFY(SkipTimes::store("77", {}));
        QCOMPARE(SkipTimes::read("77"), SkipTimes::Lengths{});
        // The empty default lets this pass whether removing the last title leaves an empty array
        // or no value at all.
        QCOMPARE(ids(Preferences::instance().text(SkipTimes::storageKey()).value_or("").toUtf8()), QStringList{});
    }

    // The start position: after the opening only from inside it, and only when
    // the episode is longer than the opening; the ending from its length.
    void rule_data()
    {
        QTest::addColumn<int>("opening");
        QTest::addColumn<int>("ending");
        QTest::addColumn<double>("resumeAt");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("start");
        // A value of -1 means there is no ending to skip.
        QTest::addColumn<double>("endingStart");
        QTest::newRow("off") << 0 << 0 << 0.0 << 30.0 << 0.0 << -1.0;
        // The episode starts at 10, after the opening, and the ending begins at 30 - 5 = 25.
        QTest::newRow("fresh") << 10 << 5 << 0.0 << 30.0 << 10.0 << 25.0;
        QTest::newRow("resuming later") << 10 << 5 << 20.0 << 30.0 << 20.0 << 25.0;
        // Position 7 lies within the first 10 seconds, so it is moved up to 10; position 20 in the
        // row before is past them and stays.
        QTest::newRow("resuming inside the opening") << 10 << 0 << 7.0 << 30.0 << 10.0 << -1.0;
        // A duration of 0 stands for not known yet: the opening is skipped all the same, but the
        // ending cannot be placed without a length.
        QTest::newRow("duration unknown yet") << 10 << 5 << 0.0 << 0.0 << 10.0 << -1.0;
        // Skipping 30 of 30 seconds would leave nothing to play, so the start stays at 0. The
        // ending would begin at 30 - 30 = 0, and it is turned off as well.
        QTest::newRow("opening as long as the episode") << 30 << 30 << 0.0 << 30.0 << 0.0 << -1.0;
    }

    void rule()
    {
        QFETCH(int, opening);
        QFETCH(int, ending);
        QFETCH(double, resumeAt);
        QFETCH(double, duration);
        QFETCH(double, start);
        QFETCH(double, endingStart);
        QCOMPARE(SkipTimes::startPosition(resumeAt, {opening, ending}, duration), start);
        QCOMPARE(SkipTimes::endingStart({opening, ending}, duration), endingStart);
    }
};

QTEST_GUILESS_MAIN(TestSkipTimes)
#include "tst_skip_times.moc"
