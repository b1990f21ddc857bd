#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QVector>

// Reads the layout of JSON text. QJsonObject keeps its members sorted by key, so
// wherever the order of members as sent or stored matters, or a stored element must
// be kept byte for byte, these helpers work on the raw text instead.
//
// They are meant for text that QJsonDocument has accepted, but they are safe on any
// bytes: they never read outside the given view, and on text that is not JSON they
// return what they could make out (possibly nothing). A UTF-8 byte-order mark in
// front of the text is skipped, as QJsonDocument skips it.
namespace JsonScan {

// The text without a leading UTF-8 byte-order mark.
QByteArrayView withoutByteOrderMark(QByteArrayView text);

// The raw text of every element of a JSON array, in order.
QVector<QByteArrayView> arrayElements(QByteArrayView arrayText);

// The keys of a JSON object in the order they appear (decoded; a key that does not
// decode as a JSON string reads as a null QString).
QStringList objectKeys(QByteArrayView objectText);

// The raw text of the value of the last member named `key` of a JSON object,
// or an empty view when there is none.
QByteArrayView memberValue(QByteArrayView objectText, const QString &key);

} // namespace JsonScan
