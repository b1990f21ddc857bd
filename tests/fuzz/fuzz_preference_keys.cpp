// Preference key escaping and the byte-keeping file codec, on any input.
// Keys: the stored form never holds a group separator ('/' or '\') and decodes to
// exactly the key, so two keys never share a stored form. Codec: the bytes of a file
// come back exactly when the marked text is written out again.
#include "fuzz_support.h"
#include "platform/preferences.h"

namespace {

// The inverse of Preferences::storageKey, one pass left to right.
QString unescaped(const QString &stored)
{
    QString key;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == u'%' && i + 2 < stored.size()) {
            const QStringView code = QStringView(stored).sliced(i + 1, 2);
            if (code == u"25" || code == u"2F" || code == u"5C") {
                key += code == u"25" ? u'%' : code == u"2F" ? u'/' : u'\\';
                i += 2;
                continue;
            }
        }
        key += stored[i];
    }
    return key;
}

bool isUtf8(QByteArrayView text)
{
    return QString::fromUtf8(text).toUtf8() == text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input = inputView(data, size);

    const QString key = QString::fromUtf8(input);
    const QString stored = Preferences::storageKey(key);
    FUZZ_CHECK(!stored.contains(u'/') && !stored.contains(u'\\'));
    FUZZ_CHECK(unescaped(stored) == key);

    const QByteArray marked = Preferences::markForeignBytes(input);
    FUZZ_CHECK(isUtf8(marked));
    // Valid UTF-8 passes unchanged.
    if (isUtf8(input))
        FUZZ_CHECK(marked == input);
    // A file's values written back: the marks become the very bytes again. (Text that
    // itself holds the private-use characters used as marks is outside this promise:
    // it reads back as the same characters, not the same bytes.)
    if (!input.contains("\xF4\x8F\xBE") && !input.contains("\xF4\x8F\xBF")) {
        const QByteArray asValue = "k=" + QByteArray(marked).replace('\n', ' ');
        FUZZ_CHECK(Preferences::unmarkForeignBytes(asValue) == "k=" + input.toByteArray().replace('\n', ' '));
    }
    // Keys as Qt writes them (escaped, ASCII only): marks become the bytes, all else stays.
    QByteArray escapedKey;
    QByteArray expectedKey;
    const QString markedText = QString::fromUtf8(marked);
    for (qsizetype i = 0; i < markedText.size(); ++i) {
        const char16_t c = markedText[i].unicode();
        if (c == u'%' || c == u'=' || c == u'\n') {
            escapedKey += QByteArray("%") + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            expectedKey += escapedKey.right(3);
        } else if (c < 0x80) {
            escapedKey += char(c);
            expectedKey += char(c);
        } else {
            escapedKey += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
            if (QChar::isHighSurrogate(c) && i + 1 < markedText.size()) {
                const char16_t low = markedText[i + 1].unicode();
                escapedKey += "%U" + QByteArray::number(low, 16).toUpper().rightJustified(4, '0');
                const char32_t point = QChar::surrogateToUcs4(c, low);
                if (point >= 0x10FF80 && point <= 0x10FFFF)
                    expectedKey += char(point & 0xFF);
                else
                    expectedKey += escapedKey.right(12);
                ++i;
            } else {
                expectedKey += escapedKey.right(6);
            }
        }
    }
    FUZZ_CHECK(Preferences::unmarkForeignBytes(escapedKey + "=v") == expectedKey + "=v");
    return 0;
}
