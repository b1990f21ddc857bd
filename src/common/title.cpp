#include "title.h"

#include "json_text.h"
#include "text_limits.h"

namespace {

struct FieldSource {
    Title::Field field;
    const char *key;
    qsizetype limit;
};

constexpr FieldSource kFieldSources[] = {
    {Title::Field::Name, "vod_name", TextLimits::kName},
    {Title::Field::Pic, "vod_pic", TextLimits::kUrl},
    {Title::Field::Remarks, "vod_remarks", TextLimits::kShortText},
    {Title::Field::Year, "vod_year", TextLimits::kShortText},
    {Title::Field::Area, "vod_area", TextLimits::kShortText},
    {Title::Field::TypeName, "type_name", TextLimits::kShortText},
    {Title::Field::Score, "vod_score", TextLimits::kShortText},
    {Title::Field::Director, "vod_director", TextLimits::kShortText},
    {Title::Field::Actors, "vod_actor", TextLimits::kShortText},
    {Title::Field::Synopsis, "vod_content", TextLimits::kSynopsis},
};

// Tags are stripped from at most this much of a synopsis: the rest could not be shown anyway.
constexpr qsizetype kRawSynopsisLimit = 64 * 1024;

} // namespace

Title Title::fromRecord(const QJsonObject &record)
{
    Title title;
    title.m_record = record;
    const QJsonValue id = record.value(QStringLiteral("vod_id"));
    title.m_hasId = JsonText::isPresent(id);
    title.m_titleId = JsonText::textForm(id);
    for (const FieldSource &source : kFieldSources) {
        const QJsonValue value = record.value(QLatin1String(source.key));
        // A name that is an array or an object is there but unreadable: it shows as
        // the empty text, never as the hero's fallback for a name still to come.
        if (!JsonText::isPresent(value) && !(source.field == Field::Name && (value.isArray() || value.isObject())))
            continue;
        QString text = JsonText::textForm(value);
        if (source.field == Field::Synopsis)
            text = JsonText::synopsisText(TextLimits::cut(text, kRawSynopsisLimit));
        else if (source.field == Field::Actors)
            text.replace(QLatin1Char(','), QLatin1String(" / "));
        if (source.field == Field::Pic && text.size() > source.limit)
            text.clear(); // a cut address would name another picture
        title.m_texts[size_t(source.field)] = TextLimits::cut(text, source.limit);
    }
    return title;
}

QVariant Title::value(Field field) const
{
    const std::optional<QString> &t = text(field);
    return t ? QVariant(*t) : QVariant();
}

QString Title::facts() const
{
    return textOr(Field::Year) + QLatin1String(" | ") + textOr(Field::Area) + QLatin1String(" | ")
           + textOr(Field::Remarks);
}
