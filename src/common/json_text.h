#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

// How server values that are shown or compared as text are read. The catalogue
// should send texts; other JSON types are tolerated so no answer can break a screen:
// numbers give their decimal form (123, 8.5), booleans "true"/"false", and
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

} // namespace JsonText
