#include "json_scan.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace JsonScan {

namespace {

// Every move of `pos` is checked against the end, so a truncated or hostile text
// (an escape as the last byte, a missing ':' or closing quote) ends the scan
// instead of reading past the buffer. Invariant: 0 <= pos <= text.size().
struct Cursor {
    QByteArrayView text;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return atEnd() ? '\0' : text[pos]; }
    void advance()
    {
        if (!atEnd())
            ++pos;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipSpace()
    {
        while (!atEnd() && isSpace(text[pos]))
            ++pos;
    }

    // Skips a string from its opening quote; stops at the end of the text when the
    // closing quote is missing. Returns whether the closing quote was found.
    bool skipString()
    {
        advance(); // opening quote
        while (!atEnd()) {
            const char c = text[pos++];
            if (c == '\\')
                advance();
            else if (c == '"')
                return true;
        }
        return false;
    }

    // Skips one value of any kind; containers are skipped by depth, strings by escapes.
    void skipValue()
    {
        skipSpace();
        const qsizetype start = pos;
        const char first = peek();
        if (first == '"') {
            skipString();
            return;
        }
        if (first == '{' || first == '[') {
            qsizetype depth = 0;
            while (!atEnd()) {
                const char c = peek();
                if (c == '"') {
                    skipString();
                    continue;
                }
                ++pos;
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return;
            }
            return;
        }
        while (!atEnd() && peek() != ',' && peek() != '}' && peek() != ']')
            ++pos; // number or literal
        while (pos > start && isSpace(text[pos - 1]))
            --pos;
    }
};

Cursor startOf(QByteArrayView text)
{
    Cursor cursor{withoutByteOrderMark(text)};
    cursor.skipSpace();
    return cursor;
}

QString decodeKey(QByteArrayView rawString)
{
    QByteArray wrapped = "[";
    wrapped += rawString.toByteArray();
    wrapped += ']';
    const QJsonArray decoded = QJsonDocument::fromJson(wrapped).array();
    if (decoded.size() != 1 || !decoded.first().isString())
        return QString();
    return decoded.first().toString();
}

// Calls visit(key, rawValue) for every member of the object, in order.
template<typename Visit> void forEachMember(QByteArrayView objectText, Visit visit)
{
    Cursor cursor = startOf(objectText);
    const QByteArrayView text = cursor.text;
    if (cursor.peek() != '{')
        return;
    cursor.advance();
    while (!cursor.atEnd()) {
        cursor.skipSpace();
        if (cursor.peek() != '"')
            return; // '}' of an empty object, or not JSON
        const qsizetype keyStart = cursor.pos;
        if (!cursor.skipString())
            return;
        const QString key = decodeKey(text.sliced(keyStart, cursor.pos - keyStart));
        cursor.skipSpace();
        if (cursor.peek() != ':')
            return;
        cursor.advance();
        cursor.skipSpace();
        const qsizetype valueStart = cursor.pos;
        cursor.skipValue();
        visit(key, text.sliced(valueStart, cursor.pos - valueStart));
        cursor.skipSpace();
        if (cursor.peek() != ',')
            return;
        cursor.advance();
    }
}

} // namespace

QByteArrayView withoutByteOrderMark(QByteArrayView text)
{
    if (text.size() >= 3 && uchar(text[0]) == 0xEF && uchar(text[1]) == 0xBB && uchar(text[2]) == 0xBF)
        return text.sliced(3);
    return text;
}

QVector<QByteArrayView> arrayElements(QByteArrayView arrayText)
{
    QVector<QByteArrayView> elements;
    Cursor cursor = startOf(arrayText);
    const QByteArrayView text = cursor.text;
    if (cursor.peek() != '[')
        return elements;
    cursor.advance();
    while (!cursor.atEnd()) {
        cursor.skipSpace();
        if (cursor.atEnd() || cursor.peek() == ']')
            break;
        const qsizetype start = cursor.pos;
        cursor.skipValue();
        if (cursor.pos == start)
            break; // a ',' or '}' where a value belongs: not JSON
        elements.append(text.sliced(start, cursor.pos - start));
        cursor.skipSpace();
        if (cursor.peek() != ',')
            break;
        cursor.advance();
    }
    return elements;
}

QStringList objectKeys(QByteArrayView objectText)
{
    QStringList keys;
    forEachMember(objectText, [&keys](const QString &key, QByteArrayView) { keys.append(key); });
    return keys;
}

QByteArrayView memberValue(QByteArrayView objectText, const QString &key)
{
    QByteArrayView found;
    forEachMember(objectText, [&](const QString &name, QByteArrayView value) {
        if (!name.isNull() && name == key)
            found = value;
    });
    return found;
}

} // namespace JsonScan
