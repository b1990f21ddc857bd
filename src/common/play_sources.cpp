/*
 * Turns a record's two parallel texts, vod_play_from and vod_play_url, into named sources with
 * their episodes. forEachSource pairs names with groups by position, and episodesOf splits a group
 * at '#' into episodes and each of those at '$' into name and URL. Limits on sources and episodes
 * bound the result, and what they drop is gathered in a Cuts and logged once per parse. The parse
 * functions write their output only on success.
 */
#include "play_sources.h"

#include "debug_log.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QVariantMap>

namespace PlaySources {

namespace {

const QString kSourceSeparator = QStringLiteral("$$$");

// Reads one of the two fields; a value that is not a text makes the parse fail.
bool textField(const QJsonObject &record, const QString &key, QString *out)
{
    const QJsonValue value = record.value(key);
    // A missing or null field counts as empty text and succeeds; a number, boolean, array or
    // object makes the whole parse fail.
    if (value.isUndefined() || value.isNull()) {
        out->clear();
        return true;
    }
    if (!value.isString())
        return false;
    *out = value.toString();
    return true;
}

// What one parse cut; logged in one line, however many sources were cut.
struct Cuts {
    qsizetype namedSources = 0;
    int takenSources = 0;
    int sourcesWithEpisodesCut = 0;
    qsizetype episodesOffered = 0; // of the one source cut, when only one was

    void log() const
    {
        // Stays false for episodes(), which leaves both source counts at 0, so a cut there is
        // logged in the one-source form.
        const bool sourcesCut = namedSources > takenSources;
        if (!sourcesCut && sourcesWithEpisodesCut == 0)
            return;
        // Each arg() fills every occurrence of the lowest place number left, so a number used
        // twice below takes a single argument.
        QString line;
        if (sourcesWithEpisodesCut == 0)
            line = QStringLiteral("Play Sources Cut: %1 sources in the answer, the first %2 kept")
                       .arg(namedSources)
                       .arg(takenSources);
        else if (!sourcesCut && sourcesWithEpisodesCut == 1)
            line = QStringLiteral("Play Sources Cut: %1 episodes in one source, the first %2 kept")
                       .arg(episodesOffered)
                       .arg(kMaxEpisodes);
        else if (!sourcesCut)
            line = QStringLiteral("Play Sources Cut: %1 sources with more than %2 episodes, "
                                  "the first %2 of each kept")
                       .arg(sourcesWithEpisodesCut)
                       .arg(kMaxEpisodes);
        else
            line = QStringLiteral("Play Sources Cut: %1 sources in the answer, the first %2 kept; "
                                  "%3 of them with more than %4 episodes, the first %4 of each kept")
                       .arg(namedSources)
                       .arg(takenSources)
                       .arg(sourcesWithEpisodesCut)
                       .arg(kMaxEpisodes);
        qCInfo(lcApi).nospace().noquote() << line;
    }
};

// Calls add(name, group) for every position whose name is not empty.
template<typename Add> bool forEachSource(const QJsonObject &record, Cuts *cuts, Add add)
{
    QString namesText;
    QString groupsText;
    if (!textField(record, QStringLiteral("vod_play_from"), &namesText)
        || !textField(record, QStringLiteral("vod_play_url"), &groupsText))
        return false;
    const QStringList names = split(namesText, kSourceSeparator);
    const QStringList groups = split(groupsText, kSourceSeparator);
    int taken = 0;
    qsizetype named = 0;
    // The index runs over all positions, empty names included, so that groups stay aligned: names
    // "a$$$$$$b" split into "a", "" and "b", and "b" gets the third group, not the second.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        ++named;
        // Goes on counting instead of leaving the loop, so the log can tell how many named sources
        // the answer held.
        if (taken == kMaxSources)
            continue;
        // A name without a group at its position is still kept, with an empty group.
        add(names[i], i < groups.size() ? groups[i] : QString());
        ++taken;
    }
    cuts->namedSources = named;
    cuts->takenSources = taken;
    return true;
}

// The episodes of one source; *offered gets how many the text holds.
QVector<Episode> episodesOf(const QString &group, qsizetype *offered)
{
    // Walks the text once with views; only each episode's name and URL are copied.
    QVector<Episode> result;
    // Separators plus one, so "a#b#c" offers 3 and an empty group 1. This equals the number of
    // pieces the loop would walk without the limit, so a result smaller than *offered means that
    // episodes were cut.
    const qsizetype pieces = group.count(QLatin1Char('#')) + 1;
    *offered = pieces;
    // Capped so that a text full of '#' cannot reserve more than the limit allows.
    result.reserve(qMin<qsizetype>(pieces, kMaxEpisodes));
    for (const QStringView piece : QStringView(group).tokenize(u'#', Qt::KeepEmptyParts)) {
        if (result.size() == kMaxEpisodes)
            break;
        const qsizetype dollar = piece.indexOf(u'$');
        // Without a '$' the whole piece serves as both name and URL; an empty piece thus gives an
        // episode with both empty.
        if (dollar < 0) {
            const QString whole = piece.toString();
            result.append({whole, whole});
            continue;
        }
        const QStringView rest = piece.sliced(dollar + 1);
        // The URL ends at the next '$' and the rest is dropped: "01$a$b" gives name "01" and URL
        // "a".
        const qsizetype nextDollar = rest.indexOf(u'$');
        result.append({piece.first(dollar).toString(), (nextDollar < 0 ? rest : rest.first(nextDollar)).toString()});
    }
    return result;
}

} // namespace

// Empty parts are kept because positions carry meaning; an empty text gives one empty part, which
// forEachSource skips as a name.
QStringList split(const QString &text, const QString &separator)
{
    return text.split(separator, Qt::KeepEmptyParts);
}

QVector<Episode> episodes(const QString &group)
{
    Cuts cuts;
    QVector<Episode> result = episodesOf(group, &cuts.episodesOffered);
    if (cuts.episodesOffered > result.size())
        cuts.sourcesWithEpisodesCut = 1;
    cuts.log();
    return result;
}

// Leaves each group as raw text, so only a cut in the number of sources is logged here; episodes()
// splits a group later and logs its own cut.
bool parseUnsplit(const QJsonObject &record, QVector<UnsplitSource> *sources)
{
    QVector<UnsplitSource> parsed;
    Cuts cuts;
    if (!forEachSource(record, &cuts, [&](const QString &name, const QString &group) { parsed.append({name, group}); }))
        return false;
    cuts.log();
    *sources = std::move(parsed);
    return true;
}

bool parseDetail(const QJsonObject &record, QVector<Source> *sources)
{
    QVector<Source> parsed;
    Cuts cuts;
    if (!forEachSource(record, &cuts, [&](const QString &name, const QString &group) {
            qsizetype offered = 0;
            parsed.append({name, episodesOf(group, &offered)});
            if (offered > parsed.last().episodes.size()) {
                ++cuts.sourcesWithEpisodesCut;
                // Overwritten by each further cut source, which is harmless because log() prints
                // it only when exactly one source was cut.
                cuts.episodesOffered = offered;
            }
        }))
        return false;
    cuts.log();
    *sources = std::move(parsed);
    return true;
}

// Takes a zero-based index: the first three labels are fixed words, later ones carry the number,
// so index 3 gives "线路4".
QString detailLabel(int index)
{
    switch (index) {
    case 0:
        return QCoreApplication::translate("PlaySources", "主线路");
    case 1:
        return QCoreApplication::translate("PlaySources", "线路二");
    case 2:
        return QCoreApplication::translate("PlaySources", "线路三");
    default:
        return QCoreApplication::translate("PlaySources", "线路%1").arg(index + 1);
    }
}

QString playerLabel(int index)
{
    // Differs from detailLabel only at index 3, which is written with the numeral word; index 4
    // gives "线路5" in both.
    return index == 3 ? QCoreApplication::translate("PlaySources", "线路四") : detailLabel(index);
}

QVariantList toVariant(const QVector<Episode> &episodes)
{
    QVariantList list;
    list.reserve(episodes.size());
    for (const Episode &episode : episodes)
        list.append(QVariantMap{{QStringLiteral("name"), episode.name}, {QStringLiteral("url"), episode.url}});
    return list;
}

// Each source becomes a map whose "episodes" value is the nested list made by the overload above.
QVariantList toVariant(const QVector<Source> &sources)
{
    QVariantList list;
    list.reserve(sources.size());
    for (const Source &source : sources)
        list.append(QVariantMap{{QStringLiteral("name"), source.name},
                                {QStringLiteral("episodes"), toVariant(source.episodes)}});
    return list;
}

} // namespace PlaySources
