/*
 * Turns one title's record into display strings. actors and facts build on field, while synopsis
 * makes the same presence test itself, so that a fallback is returned without HTML cleaning.
 */
#include "record_text.h"

#include "json_text.h"

QString RecordText::field(const QVariantMap &record, const QString &key, const QString &fallback)
{
    const QVariant value = record.value(key);
    return JsonText::isPresent(value) ? JsonText::textForm(value) : fallback;
}

QString RecordText::synopsis(const QVariantMap &record, const QString &fallback)
{
    const QVariant value = record.value(QStringLiteral("vod_content"));
    return JsonText::isPresent(value) ? JsonText::synopsisText(JsonText::textForm(value)) : fallback;
}

QString RecordText::actors(const QVariantMap &record, const QString &fallback)
{
    // The replacement runs on whatever field returns, so commas in the fallback change too.
    return field(record, QStringLiteral("vod_actor"), fallback).replace(QLatin1Char(','), QLatin1String(" / "));
}

QString RecordText::facts(const QVariantMap &record)
{
    // With year 2020, no area and remarks HD this gives "2020 |  | HD".
    return field(record, QStringLiteral("vod_year")) + QLatin1String(" | ") + field(record, QStringLiteral("vod_area"))
           + QLatin1String(" | ") + field(record, QStringLiteral("vod_remarks"));
}
