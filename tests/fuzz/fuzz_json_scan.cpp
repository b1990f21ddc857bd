// The order-keeping scanner on any bytes: it stays inside the text, and on text the
// JSON parser accepts it agrees with the parser about keys and elements.
#include "common/json_scan.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Qt 6.4 reads a key's leading byte-order mark two ways: a key stored as sent (no
// escape in it) comes out of QJsonObject::keys() without one mark, yet a lookup
// compares it with all its marks, so the name listed finds the member with one mark
// fewer, or none; a key with an escape keeps its marks. Two such keys of the same
// text are one member to the parser, listed once under either spelling. Such keys
// are unusable, and the app's readers skip them (see Api::categoriesFrom).
// Keys are compared without their leading marks.
QSet<QString> namesOf(const QStringList &keys)
{
    QSet<QString> names;
    for (QString key : keys) {
        while (key.startsWith(QChar(0xFEFF)))
            key.remove(0, 1);
        names.insert(key);
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text = inputView(data, size);
    // Each lookup scans the whole text: the first keys are enough to check the bounds.
    constexpr qsizetype kLookups = 16;
    const QStringList keys = JsonScan::objectKeys(text);
    for (const QString &key : keys.first(qMin(keys.size(), kLookups)))
        FUZZ_CHECK(within(JsonScan::memberValue(text, key), text));
    const QVector<QByteArrayView> elements = JsonScan::arrayElements(text);
    for (const QByteArrayView element : elements)
        FUZZ_CHECK(within(element, text));

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    if (document.isObject()) {
        const QStringList parsed = document.object().keys();
        FUZZ_CHECK(namesOf(keys) == namesOf(parsed));
        // Each member's raw text decodes to the value the parser holds for it. Skipped:
        // keys the parser cannot look up; a key listed twice (a marked key read back
        // beside a plain one of the same name), where the parser's lookup and the
        // scanner's last match may differ; and a key listed with a mark, whose lookup
        // finds a member other than the one listed.
        for (const QString &key : parsed.first(qMin(parsed.size(), kLookups))) {
            if (!document.object().contains(key) || parsed.count(key) > 1 || key.startsWith(QChar(0xFEFF)))
                continue;
            const QByteArray raw = JsonScan::memberValue(text, key).toByteArray();
            const QJsonArray wrapped = QJsonDocument::fromJson("[" + raw + "]").array();
            FUZZ_CHECK(wrapped.size() == 1 && wrapped.first() == document.object().value(key));
        }
    } else {
        const QJsonArray array = document.array();
        FUZZ_CHECK(elements.size() == array.size());
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const QJsonArray wrapped = QJsonDocument::fromJson("[" + elements[i].toByteArray() + "]").array();
            FUZZ_CHECK(wrapped.size() == 1 && wrapped.first() == array.at(i));
        }
    }
    return 0;
}
