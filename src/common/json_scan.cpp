#include "json_scan.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace JsonScan {

namespace {

struct Cursor
{
    QByteArrayView text;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return atEnd() ? '\0' : text[pos]; }

    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++pos;
    }

    void skipString()
    {
        ++pos; // opening quote
        while (!atEnd()) {
            const char c = text[pos++];
            if (c == '\\')
                ++pos;
            else if (c == '"')
                return;
        }
    }

    // Skips one value of any kind; containers are skipped by depth, strings by escapes.
    void skipValue()
    {
        skipSpace();
        const char first = peek();
        if (first == '"') {
            skipString();
            return;
        }
        if (first == '{' || first == '[') {
            int depth = 0;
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
        while (pos > 0 && (text[pos - 1] == ' ' || text[pos - 1] == '\n' || text[pos - 1] == '\r'
                           || text[pos - 1] == '\t'))
            --pos;
    }
};

QString decodeKey(QByteArrayView rawString)
{
    QByteArray wrapped = "[";
    wrapped += rawString.toByteArray();
    wrapped += ']';
    return QJsonDocument::fromJson(wrapped).array().first().toString();
}

// Calls visit(key, rawValue) for every member of the object, in order.
template<typename Visit>
void forEachMember(QByteArrayView objectText, Visit visit)
{
    Cursor cursor{objectText};
    cursor.skipSpace();
    if (cursor.peek() != '{')
        return;
    ++cursor.pos;
    while (!cursor.atEnd()) {
        cursor.skipSpace();
        if (cursor.peek() != '"')
            return; // '}' of an empty object
        const qsizetype keyStart = cursor.pos;
        cursor.skipString();
        const QString key = decodeKey(objectText.sliced(keyStart, cursor.pos - keyStart));
        cursor.skipSpace();
        ++cursor.pos; // ':'
        cursor.skipSpace();
        const qsizetype valueStart = cursor.pos;
        cursor.skipValue();
        visit(key, objectText.sliced(valueStart, cursor.pos - valueStart));
        cursor.skipSpace();
        if (cursor.peek() != ',')
            return;
        ++cursor.pos;
    }
}

} // namespace

QVector<QByteArrayView> arrayElements(QByteArrayView arrayText)
{
    QVector<QByteArrayView> elements;
    Cursor cursor{arrayText};
    cursor.skipSpace();
    if (cursor.peek() != '[')
        return elements;
    ++cursor.pos;
    while (!cursor.atEnd()) {
        cursor.skipSpace();
        if (cursor.peek() == ']')
            break;
        const qsizetype start = cursor.pos;
        cursor.skipValue();
        elements.append(arrayText.sliced(start, cursor.pos - start));
        cursor.skipSpace();
        if (cursor.peek() != ',')
            break;
        ++cursor.pos;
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
        if (name == key)
            found = value;
    });
    return found;
}

} // namespace JsonScan
