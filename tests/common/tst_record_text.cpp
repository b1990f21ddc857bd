#include "record_text.h"

#include <QTest>

// What a screen shows for each kind of value a server may send.
class TestRecordText : public QObject
{
    Q_OBJECT

private slots:
    void fields_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << QVariant("HD") << "HD";
        QTest::newRow("empty text stays empty") << QVariant("") << "";
        QTest::newRow("integer") << QVariant(2024) << "2024";
        QTest::newRow("integral double") << QVariant(123.0) << "123";
        QTest::newRow("fraction") << QVariant(8.5) << "8.5";
        QTest::newRow("boolean") << QVariant(true) << "true";
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "<fallback>";
        QTest::newRow("missing") << QVariant() << "<fallback>";
        QTest::newRow("list") << QVariant(QVariantList{1, 2}) << "<fallback>";
        QTest::newRow("map") << QVariant(QVariantMap{{"a", 1}}) << "<fallback>";
    }

    void fields()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QVariantMap record;
        if (value.isValid())
            record.insert("vod_remarks", value);
        QCOMPARE(RecordText::field(record, "vod_remarks", "<fallback>"), shown);
    }

    void composedTexts()
    {
        QCOMPARE(RecordText::facts({}), QString(" |  | "));
        QCOMPARE(RecordText::facts({{"vod_year", "2024"}, {"vod_area", "大陆"}, {"vod_remarks", "HD"}}),
                 QString("2024 | 大陆 | HD"));
        QCOMPARE(RecordText::actors({{"vod_actor", "A,B,C"}}), QString("A / B / C"));
        QCOMPARE(RecordText::actors({{"vod_actor", "甲，乙"}}), QString("甲，乙"));
        QCOMPARE(RecordText::actors({}, "未知"), QString("未知"));
        QCOMPARE(RecordText::synopsis({{"vod_content", "<p>Hello <b>world</b></p>"}}, "x"), QString("Hello world"));
        QCOMPARE(RecordText::synopsis({{"vod_content", "<p></p>"}}, "x"), QString(""));
        QCOMPARE(RecordText::synopsis({{"vod_content", "a < b"}}, "x"), QString("a < b"));
        QCOMPARE(RecordText::synopsis({}, "正在获取内容详情..."), QString("正在获取内容详情..."));
    }
};

QTEST_APPLESS_MAIN(TestRecordText)
#include "tst_record_text.moc"
