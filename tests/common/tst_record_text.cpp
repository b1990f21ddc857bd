/*
 * Checks the texts made from server records: single fields with their fallback, numbers in
 * JavaScript's notation, synopses without markup, and the lines composed from several fields.
 * Table rows supply a raw value and the text expected from it. Numbers and synopses are tested on
 * JsonText directly, and synopses also through RecordText, so the two layers must give the same
 * result. A fallback stands in for a value that is absent or has no text form, not for one that is
 * merely empty.
 */
#include "json_text.h"
#include "record_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// What a screen shows for each kind of value a server may send.
class TestRecordText : public QObject {
    Q_OBJECT

private slots:
    void fields_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << QVariant("HD") << "HD";
        // An empty text is a value the server did send, so the fallback must not replace it.
        QTest::newRow("empty text stays empty") << QVariant("") << "";
        QTest::newRow("integer") << QVariant(2024) << "2024";
        QTest::newRow("integral double") << QVariant(123.0) << "123";
        QTest::newRow("fraction") << QVariant(8.5) << "8.5";
        QTest::newRow("fraction not exact in binary") << QVariant(8.1) << "8.1";
        QTest::newRow("boolean") << QVariant(true) << "true";
        // This variant is valid although it holds a null, so the key is put into the record. The
        // next row's variant is invalid and leaves the key out. Both must end in the fallback.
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

    // A JSON number reads as JavaScript prints it: the shortest digits that give
    // the same double back, never 17 digits of binary noise.
    void numbers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("score") << QByteArray("8.1") << "8.1";
        QTest::newRow("version") << QByteArray("1.1") << "1.1";
        // This is the double that 0.1 + 0.2 gives, a neighbour of 0.3. All 17 digits are needed to
        // tell the two apart, so a fixed shorter precision would fail here.
        QTest::newRow("sum of tenths") << QByteArray("0.30000000000000004") << "0.30000000000000004";
        QTest::newRow("tenth") << QByteArray("0.1") << "0.1";
        QTest::newRow("negative") << QByteArray("-8.1") << "-8.1";
        QTest::newRow("integral fraction") << QByteArray("2.0") << "2";
        QTest::newRow("integer") << QByteArray("2024") << "2024";
        // The sign of a negative zero is dropped, as JavaScript does.
        QTest::newRow("minus zero") << QByteArray("-0") << "0";
        QTest::newRow("zero") << QByteArray("0") << "0";
        QTest::newRow("many digits") << QByteArray("123.456") << "123.456";
        QTest::newRow("2^53") << QByteArray("9007199254740992") << "9007199254740992";
        // Above 2^53 doubles no longer hold every integer; 2^53 + 2 is the next one they can hold,
        // so it must not collapse into the row before.
        QTest::newRow("2^53 + 2") << QByteArray("9007199254740994") << "9007199254740994";
        // The shortest digits that identify this double are 12345678901234568, and the remaining
        // places up to its magnitude are filled with zeros.
        QTest::newRow("below 1e21") << QByteArray("123456789012345678901") << "123456789012345680000";
        QTest::newRow("1e20") << QByteArray("1e20") << "100000000000000000000";
        // From 1e21 upwards the exponent form is used, with an explicit plus sign; 1e20 in the row
        // before is still written out in full.
        QTest::newRow("1e21") << QByteArray("1e21") << "1e+21";
        QTest::newRow("large with fraction digits") << QByteArray("1.5e300") << "1.5e+300";
        QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << "1.7976931348623157e+308";
        QTest::newRow("millionth") << QByteArray("0.000001") << "0.000001";
        QTest::newRow("small with digits") << QByteArray("0.0000012345") << "0.0000012345";
        // Exponents start below 0.000001, and they carry no leading zero: "1e-7", not "1e-07".
        QTest::newRow("1e-7") << QByteArray("1e-7") << "1e-7";
        QTest::newRow("small with fraction digits") << QByteArray("-2.5e-8") << "-2.5e-8";
        QTest::newRow("smallest double") << QByteArray("5e-324") << "5e-324";
    }
    void numbers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        // The number is wrapped in an array because a QJsonDocument holds an array or an object at
        // its top level.
        const QJsonValue value = QJsonDocument::fromJson("[" + json + "]").array().first();
        QVERIFY(value.isDouble());
        QCOMPARE(JsonText::textForm(value), text);
        // Depending on the Qt version, toVariant may turn a whole number into an integer variant,
        // so the JSON value, its variant and a plain double are each checked for the same text.
        QCOMPARE(JsonText::textForm(value.toVariant()), text);
        QCOMPARE(JsonText::textForm(QVariant(value.toDouble())), text);
    }

    // Character references decoded after the tags are stripped; the text around
    // them stays as it was.
    void synopses_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("tags") << "<p>Hello <b>world</b></p>" << "Hello world";
        QTest::newRow("only tags") << "<p></p><br/>" << "";
        // A "<" that opens no tag must survive the stripping.
        QTest::newRow("lone less-than") << "a < b" << "a < b";
        QTest::newRow("no-break spaces") << "&nbsp;&nbsp;开头" << "  开头";
        QTest::newRow("ampersand") << "Tom &amp; Jerry" << "Tom & Jerry";
        // Stripping comes first, so markup written as references is not yet a tag at that point
        // and ends up as visible text. Decoding first would delete it.
        QTest::newRow("escaped tags show as text") << "&lt;b&gt;粗&lt;/b&gt;" << "<b>粗</b>";
        QTest::newRow("tags and references") << "<p>&quot;引号&quot; &hellip;</p>" << "\"引号\" …";
        QTest::newRow("decimal apostrophe") << "it&#39;s" << "it's";
        QTest::newRow("hexadecimal and decimal") << "&#x4E2D;&#20013;&#X4e2d;" << "中中中";
        QTest::newRow("outside the basic plane") << "&#x1F600;" << QString::fromUcs4(U"\U0001F600");
        QTest::newRow("named letters") << "caf&eacute; &mdash; &copy;" << "café — ©";
        // The result of decoding is not decoded again: "&amp;lt;" becomes "&lt;" and stops there,
        // not "<".
        QTest::newRow("decoded once") << "&amp;lt;" << "&lt;";
        QTest::newRow("bare ampersand") << "AT&T & co" << "AT&T & co";
        QTest::newRow("unknown name") << "&notaname; x" << "&notaname; x";
        QTest::newRow("reference to nothing") << "a&#0;b" << "a\uFFFDb";
        QTest::newRow("surrogate") << "&#xD800;" << "\uFFFD";
        // 1114112 is 0x110000, one past the last code point U+10FFFF. Like zero and a lone
        // surrogate, it turns into the replacement character.
        QTest::newRow("beyond unicode") << "&#1114112;" << "\uFFFD";
        // HTML rendering would fold the line break and the double space, so this row fails if the
        // whole text is passed through an HTML reader.
        QTest::newRow("line breaks kept") << "第一行\n&amp;第二行  两格" << "第一行\n&第二行  两格";
        QTest::newRow("spaces kept") << "  a&amp;b  " << "  a&b  ";
        // clang-format on
    }
    void synopses()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        QCOMPARE(JsonText::synopsisText(raw), shown);
        QCOMPARE(RecordText::synopsis({{"vod_content", raw}}, "x"), shown);
    }

    void composedTexts()
    {
        // Missing fields leave their places empty but keep both separators, so the three positions
        // stay fixed.
        QCOMPARE(RecordText::facts({}), QString(" |  | "));
        QCOMPARE(RecordText::facts({{"vod_year", "2024"}, {"vod_area", "大陆"}, {"vod_remarks", "HD"}}),
                 QString("2024 | 大陆 | HD"));
        QCOMPARE(RecordText::actors({{"vod_actor", "A,B,C"}}), QString("A / B / C"));
        // Only the ASCII comma is turned into a slash; the full-width one stays.
        QCOMPARE(RecordText::actors({{"vod_actor", "甲，乙"}}), QString("甲，乙"));
        QCOMPARE(RecordText::actors({}, "未知"), QString("未知"));
        QCOMPARE(RecordText::synopsis({{"vod_content", "<p>Hello <b>world</b></p>"}}, "x"), QString("Hello world"));
        // Content that consists of tags alone gives an empty text, not the fallback, because the
        // field is present.
        QCOMPARE(RecordText::synopsis({{"vod_content", "<p></p>"}}, "x"), QString(""));
        QCOMPARE(RecordText::synopsis({{"vod_content", "a < b"}}, "x"), QString("a < b"));
        QCOMPARE(RecordText::synopsis({}, "正在获取内容详情..."), QString("正在获取内容详情..."));
    }
};

// Qt's HTML reader, which decodes the references, needs a QGuiApplication.
QTEST_MAIN(TestRecordText)
#include "tst_record_text.moc"
