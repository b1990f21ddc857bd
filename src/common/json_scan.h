#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QVector>

// Reads the layout of JSON text that QJsonDocument has already accepted.
// QJsonObject keeps its members sorted by key, so wherever the order of members
// as sent or stored matters, or a stored element must be kept byte for byte,
// these helpers work on the raw text instead.
namespace JsonScan {

// The raw text of every element of a JSON array, in order.
QVector<QByteArrayView> arrayElements(QByteArrayView arrayText);

// The keys of a JSON object in the order they appear (decoded).
QStringList objectKeys(QByteArrayView objectText);

// The raw text of the value of the last member named `key` of a JSON object,
// or an empty view when there is none.
QByteArrayView memberValue(QByteArrayView objectText, const QString &key);

} // namespace JsonScan
