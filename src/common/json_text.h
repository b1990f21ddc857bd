#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

// How server values that are shown or compared as text are read. The catalogue
// should send texts; other JSON types are tolerated so no answer can break a screen:
// numbers give their shortest decimal form as JavaScript prints it (123, 8.1,
// 1e+21), booleans "true"/"false", and
// null, missing, arrays and objects count as missing.
namespace JsonText {

// Whether a value counts as present (a string, number or boolean).
bool isPresent(const QJsonValue &value);
// The text form of a value; the empty text when it is missing.
QString textForm(const QJsonValue &value);

// The record's value under key as text, or fallback when it is missing.
QString field(const QJsonObject &record, const QString &key, const QString &fallback = {});

// Same reading for values that passed through QML (QVariant): integral doubles
// print without a fraction, so the title id 123 stays '123'.
QString textForm(const QVariant &value);
bool isPresent(const QVariant &value);

// Reads the text form of a value as a decimal integer; ok is false when it does not read.
qint64 toInteger(const QJsonValue &value, bool *ok);

// Removes every HTML tag (anything matching <[^>]*>) from a synopsis.
QString stripTags(const QString &text);

// Replaces HTML character references (&amp;, &nbsp;, &#39;, &#x4E2D; ...) with
// the characters they stand for, as Qt's HTML reader reads them; everything
// else of the text stays as it is. A non-breaking space becomes an ordinary
// one; a reference Qt does not know stays as written; a numeric reference to
// no character (0, a surrogate, beyond U+10FFFF) gives U+FFFD. Qt's HTML reader
// lives in Qt GUI and needs a QGuiApplication: without one the text is returned
// unchanged.
QString decodeEntities(const QString &text);

// A synopsis as shown: tags removed, then references decoded (so "&lt;b&gt;"
// shows as "<b>", and a synopsis of tags only shows as empty).
QString synopsisText(const QString &raw);

} // namespace JsonText
