#include "common/text_limits.h"
#include "common/title.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// How a catalogue record reads as a title: what is missing stays missing (so
// each view can show its own fallback), what is present shows as text, and no
// text can grow past its limit.
class TestTitle : public QObject {
    Q_OBJECT

private slots:
    void fieldsOfARecord()
    {
        const Title title = Title::fromRecord(QJsonObject{{"vod_id", 42},
                                                          {"vod_name", "测试影片"},
                                                          {"vod_actor", "甲,乙,丙"},
                                                          {"vod_score", ""},
                                                          {"vod_year", 2024},
                                                          {"vod_area", QJsonValue::Null},
                                                          {"vod_remarks", "更新至10集"},
                                                          {"vod_content", "<p>一个<b>故事</b></p>"}});

        QCOMPARE(title.titleId(), QString("42"));
        QVERIFY(title.hasId());
        QCOMPARE(title.name().toString(), QString("测试影片"));
        QCOMPARE(title.actors().toString(), QString("甲 / 乙 / 丙"));
        QCOMPARE(title.synopsis().toString(), QString("一个故事"));
        // Present but empty stays empty; null and missing read as undefined.
        QCOMPARE(title.score(), QVariant(QString("")));
        QVERIFY(!title.area().isValid());
        QVERIFY(!title.director().isValid());
        QCOMPARE(title.textOr(Title::Field::Director, "未知"), QString("未知"));
        QCOMPARE(title.facts(), QString("2024 |  | 更新至10集"));

        // A name that is not text is there but unreadable: empty, not missing (the
        // hero would wait for it); other fields keep their views' fallbacks.
        for (const QJsonValue &name : {QJsonValue(QJsonArray{"a", "b"}), QJsonValue(QJsonObject{{"x", 1}})}) {
            const Title unreadable = Title::fromRecord(
                QJsonObject{{"vod_id", 7}, {"vod_name", name}, {"vod_remarks", QJsonObject{{"x", 1}}}});
            QCOMPARE(unreadable.name(), QVariant(QString("")));
            QVERIFY(!unreadable.remarks().isValid());
        }
    }

    void withoutAnId()
    {
        for (const QJsonValue &id : {QJsonValue(), QJsonValue(QJsonValue::Null), QJsonValue(QJsonArray{1})}) {
            QJsonObject record{{"vod_name", "x"}};
            if (!id.isUndefined())
                record.insert("vod_id", id);
            QVERIFY(!Title::fromRecord(record).hasId());
        }
        QVERIFY(Title().isEmpty());
    }

    void textsAreCut()
    {
        const QString longName(5000, QChar(u'长'));
        // A surrogate pair straddling the limit is dropped whole, never split.
        const QString emojiName = QString(TextLimits::kName - 1, QLatin1Char('a')) + QString::fromUtf8("😀");
        const QString longPicture = "http://x/" + QString(TextLimits::kUrl, QLatin1Char('p'));
        const Title title
            = Title::fromRecord(QJsonObject{{"vod_id", 1},
                                            {"vod_name", longName},
                                            {"vod_content", "<b>" + QString(100000, QLatin1Char('s')) + "</b>"},
                                            {"vod_pic", longPicture},
                                            {"vod_remarks", emojiName}});

        QCOMPARE(title.name().toString().size(), TextLimits::kName);
        QCOMPARE(title.synopsis().toString().size(), TextLimits::kSynopsis);
        // A cut address would name another picture: none is shown instead.
        QCOMPARE(title.pic().toString(), QString());
        const Title emoji = Title::fromRecord(QJsonObject{{"vod_name", emojiName}});
        QCOMPARE(emoji.name().toString(), QString(TextLimits::kName - 1, QLatin1Char('a')));
    }
};

QTEST_GUILESS_MAIN(TestTitle)
#include "tst_title.moc"
