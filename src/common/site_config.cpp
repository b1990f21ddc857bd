/*
 * Turns server JSON into bounded settings and filter choices. fromEnvelope unwraps the answer's
 * data object, hands the area value to areasFrom and copies three site members under shorter
 * names, while options turns a JSON list into label and value pairs. Texts in both paths go
 * through textOf or the same cut, so their length is limited before they leave here. Nothing is
 * kept between calls.
 */
#include "site_config.h"

#include "debug_log.h"
#include "json_text.h"
#include "text_limits.h"

#include <QStringTokenizer>

namespace SiteConfig {

namespace {

// The value as one text; empty for an array or an object.
QString textOf(const QJsonValue &value, qsizetype limit)
{
    return TextLimits::cut(JsonText::textForm(value), limit);
}

// The `area` value as a list of names. *offered gets how many the server sent.
QJsonArray areasFrom(const QJsonValue &area, qsizetype *offered)
{
    // Empty names are kept here, so the gap between offered and the list's size comes only from
    // the limit. For 250 names, offered is 250 and 100 are returned.
    QJsonArray names;
    if (area.isArray()) {
        const QJsonArray entries = area.toArray();
        *offered = entries.size();
        for (const QJsonValue &entry : entries) {
            if (names.size() == kMaxOptions)
                break;
            names.append(textOf(entry, TextLimits::kName));
        }
    } else {
        // A text is split only as far as it is used: a million commas make no list.
        const QString text = area.toString();
        *offered = text.count(QLatin1Char(',')) + 1;
        // The tokenizer keeps empty pieces, which matches the comma count plus one: "a,,b" gives
        // three names and offered is 3.
        for (const QStringView name : QStringTokenizer(text, u',')) {
            if (names.size() == kMaxOptions)
                break;
            names.append(TextLimits::cut(name.toString(), TextLimits::kName));
        }
    }
    return names;
}

} // namespace

Config fromEnvelope(const QJsonObject &envelope)
{
    Config result;
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    // No data is not an error: the empty result tells the caller that nothing was set.
    if (data.isUndefined() || data.isNull())
        return result;
    if (!data.isObject()) {
        result.typeError = QStringLiteral("TypeError: data is not an object");
        return result;
    }
    const QJsonObject config = data.toObject();
    const QJsonValue area = config.value(QStringLiteral("area"));
    // An empty area text leaves areas unset, but an empty array sets it to an empty list.
    if (area.isArray() || (area.isString() && !area.toString().isEmpty())) {
        qsizetype offered = 0;
        result.areas = areasFrom(area, &offered);
        if (offered > result.areas->size())
            qCInfo(lcApi).nospace().noquote()
                << QStringLiteral("Filter Options Cut: %1 areas in the answer, the first %2 kept")
                       .arg(offered)
                       .arg(result.areas->size());
    }
    const struct {
        const char *siteKey;
        const char *configKey;
        qsizetype limit;
    } siteKeys[] = {{"name", "app_name", TextLimits::kName},
                    {"version", "app_version", TextLimits::kName},
                    {"site", "app_site_url", TextLimits::kUrl}};
    for (const auto &key : siteKeys) {
        const QJsonValue value = config.value(QLatin1String(key.configKey));
        // The key is left out instead of stored empty, so that a missing member can be told from
        // one sent as an empty text.
        if (value.isUndefined() || value.isNull())
            continue;
        // A number or a truth value is kept as sent (the page shows its text form).
        result.site.insert(QLatin1String(key.siteKey),
                           value.isDouble() || value.isBool() ? value : QJsonValue(textOf(value, key.limit)));
    }
    return result;
}

QVector<Option> options(const QJsonArray &entries, Form form)
{
    QVector<Option> result;
    for (const QJsonValue &entry : entries) {
        // The limit counts kept choices, so entries skipped for an empty label use up no place.
        if (result.size() == kMaxOptions)
            break;
        Option option;
        if (entry.isObject() && form != Form::Text) {
            const QJsonObject object = entry.toObject();
            const bool isMap = form == Form::NameValue;
            option.label
                = textOf(object.value(isMap ? QStringLiteral("name") : QStringLiteral("type_name")), TextLimits::kName);
            option.value = textOf(object.value(isMap ? QStringLiteral("value") : QStringLiteral("type_id")),
                                  TextLimits::kShortText);
        } else {
            // An object under Form::Text also lands here; its text form is empty, so it is skipped
            // below. Label and value come from the same entry but have separate limits.
            option.label = textOf(entry, TextLimits::kName);
            option.value = textOf(entry, TextLimits::kShortText);
        }
        if (!option.label.isEmpty())
            result.append(option);
    }
    return result;
}

} // namespace SiteConfig
