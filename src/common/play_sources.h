#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// Taking a title's `vod_play_from` / `vod_play_url` apart. The detail screen and
// the player both parse through here, so a (source, episode) pair chosen on one
// screen designates the same stream on the other.
namespace PlaySources {

// What is taken from one title, so a hostile answer cannot make a screen build
// tens of thousands of buttons; what is cut is logged.
inline constexpr int kMaxEpisodes = 2000; // per source
inline constexpr int kMaxSources = 100; // named sources per title

struct Episode {
    QString name;
    QString url;
    bool operator==(const Episode &) const = default;
};

// Player form: a source keeps its episode list unsplit until it becomes current.
struct UnsplitSource {
    QString name;
    QString urls;
    bool operator==(const UnsplitSource &) const = default;
};

// Detail form: every source split into its episodes at once.
struct Source {
    QString name;
    QVector<Episode> episodes;
    bool operator==(const Source &) const = default;
};

// Cuts at every separator, keeping empty pieces; an empty text gives one empty piece.
QStringList split(const QString &text, const QString &separator);

// Fails (returns false) when either field holds a value that is not a text;
// a missing or null field reads as the empty text. At most kMaxSources are taken.
bool parseUnsplit(const QJsonObject &record, QVector<UnsplitSource> *sources);
bool parseDetail(const QJsonObject &record, QVector<Source> *sources);

// One source's episode list: pieces at "#", each "name$url" ("url" alone serves as both);
// at most kMaxEpisodes.
QVector<Episode> episodes(const QString &group);

// The positional label of a source on the detail screen and in the player's side panel.
QString detailLabel(int index);
QString playerLabel(int index);

// For QML: [{name, url}] and [{name, episodes: [{name, url}]}].
QVariantList toVariant(const QVector<Episode> &episodes);
QVariantList toVariant(const QVector<Source> &sources);

} // namespace PlaySources
