#include "json_text.h"

#include <QRegularExpression>
#include <cmath>

namespace JsonText {

namespace {
QString numberText(double number)
{
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15)
        return QString::number(qint64(number));
    return QString::number(number, 'g', 17);
}
}

bool isPresent(const QJsonValue &value)
{
    return value.isString() || value.isDouble() || value.isBool();
}

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

QString field(const QJsonObject &record, const QString &key, const QString &fallback)
{
    const QJsonValue value = record.value(key);
    return isPresent(value) ? textForm(value) : fallback;
}

bool isPresent(const QVariant &value)
{
    return isPresent(QJsonValue::fromVariant(value));
}

QString textForm(const QVariant &value)
{
    return textForm(QJsonValue::fromVariant(value));
}

qint64 toInteger(const QJsonValue &value, bool *ok)
{
    return textForm(value).toLongLong(ok, 10);
}

QString stripTags(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString result = text;
    return result.remove(tag);
}

} // namespace JsonText
