#include "play_sources.h"

#include "debug_log.h"

#include <QJsonValue>
#include <QVariantMap>

namespace PlaySources {

namespace {

const QString kSourceSeparator = QStringLiteral("$$$");

// Reads one of the two fields; a value that is not a text makes the parse fail.
bool textField(const QJsonObject &record, const QString &key, QString *out)
{
    const QJsonValue value = record.value(key);
    if (value.isUndefined() || value.isNull()) {
        out->clear();
        return true;
    }
    if (!value.isString())
        return false;
    *out = value.toString();
    return true;
}

// Calls add(name, group) for every position whose name is not empty.
template<typename Add>
bool forEachSource(const QJsonObject &record, Add add)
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
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        ++named;
        if (taken == kMaxSources)
            continue;
        add(names[i], i < groups.size() ? groups[i] : QString());
        ++taken;
    }
    if (named > taken)
        debugLog(QStringLiteral("Play Sources Cut: %1 sources in the answer, the first %2 kept").arg(named).arg(taken));
    return true;
}

} // namespace

QStringList split(const QString &text, const QString &separator)
{
    return text.split(separator, Qt::KeepEmptyParts);
}

QVector<Episode> episodes(const QString &group)
{
    // Walks the text once with views; only each episode's name and URL are copied.
    QVector<Episode> result;
    const qsizetype pieces = group.count(QLatin1Char('#')) + 1;
    result.reserve(qMin<qsizetype>(pieces, kMaxEpisodes));
    for (const QStringView piece : QStringView(group).tokenize(u'#', Qt::KeepEmptyParts)) {
        if (result.size() == kMaxEpisodes) {
            debugLog(QStringLiteral("Play Sources Cut: %1 episodes in one source, the first %2 kept")
                         .arg(pieces).arg(kMaxEpisodes));
            break;
        }
        const qsizetype dollar = piece.indexOf(u'$');
        if (dollar < 0) {
            const QString whole = piece.toString();
            result.append({whole, whole});
            continue;
        }
        const QStringView rest = piece.sliced(dollar + 1);
        const qsizetype nextDollar = rest.indexOf(u'$');
        result.append({piece.first(dollar).toString(),
                       (nextDollar < 0 ? rest : rest.first(nextDollar)).toString()});
    }
    return result;
}

bool parseUnsplit(const QJsonObject &record, QVector<UnsplitSource> *sources)
{
    QVector<UnsplitSource> parsed;
    if (!forEachSource(record, [&](const QString &name, const QString &group) { parsed.append({name, group}); }))
        return false;
    *sources = std::move(parsed);
    return true;
}

bool parseDetail(const QJsonObject &record, QVector<Source> *sources)
{
    QVector<Source> parsed;
    if (!forEachSource(record, [&](const QString &name, const QString &group) {
            parsed.append({name, episodes(group)});
        }))
        return false;
    *sources = std::move(parsed);
    return true;
}

QString detailLabel(int index)
{
    switch (index) {
    case 0: return QStringLiteral("主线路");
    case 1: return QStringLiteral("线路二");
    case 2: return QStringLiteral("线路三");
    default: return QStringLiteral("线路") + QString::number(index + 1);
    }
}

QString playerLabel(int index)
{
    return index == 3 ? QStringLiteral("线路四") : detailLabel(index);
}

QVariantList toVariant(const QVector<Episode> &episodes)
{
    QVariantList list;
    list.reserve(episodes.size());
    for (const Episode &episode : episodes)
        list.append(QVariantMap{{QStringLiteral("name"), episode.name}, {QStringLiteral("url"), episode.url}});
    return list;
}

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
