#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The demo catalogue: categories and titles made up deterministically in code
// (the same data for every run in a given year), and the videolist filtering.

struct Category {
    int id = 0;
    int parentId = 0; // 0 = top level
    QString name;
};

struct PlaySource {
    QString name; // may be empty: some sites leave a source unnamed
    QStringList episodeNames;
    QStringList episodePaths; // server-relative ("/media/clip.mp4"); the base URL is added when served
};

struct SampleTitle {
    int id = 0;
    QString name;
    int typeId = 0;
    QString typeName;
    QString year;
    QString area;
    QString remarks;
    QString score;
    QString director;
    QStringList actors;
    QString content; // contains HTML tags on purpose
    QString updated; // vod_time, "yyyy-MM-dd hh:mm:ss"
    int hits = 0;
    int level = 0; // 9 = featured
    QList<PlaySource> sources;
};

struct VideoQuery {
    int page = 1;
    int pageSize = 20;
    std::optional<int> typeId; // a top-level id includes its sub-categories
    std::optional<int> level; // exact match on SampleTitle::level
    QString year; // "2023" or an inclusive range "1990-1999"
    QString area; // exact
    QString order; // "time" (also the default) or "hits"
    QString keyword; // case-insensitive substring of the name
};

struct VideoPage {
    QList<const SampleTitle *> titles;
    int total = 0;
    int page = 1;
    int pageCount = 0; // 0 when nothing matches
    int pageSize = 20;
};

class SampleCatalogue {
public:
    // Titles with a known shape, for tests and manual checks.
    static constexpr int kFirstTitleId = 1001;
    static constexpr int kEmptySourceNameTitleId = 1001; // sources "A", "", "C"
    static constexpr int kWebSourceTitleId = 1002; // one source plays /web/episodeN.html
    static constexpr int kFiveSourcesTitleId = 1003;
    static constexpr int kFortyEpisodesTitleId = 1004;
    // The home hero's title: three episodes of the 30 s stream with two
    // audio tracks and a subtitle track.
    static constexpr int kTwoTrackTitleId = 1023;
    static constexpr int kTwoTrackEpisodes = 3;
    static constexpr int kTitleCount = 180;
    static constexpr int kMaxPageSize = 1000;
    static constexpr int kWebEpisodePages = 3;

    explicit SampleCatalogue(int currentYear);

    const QList<Category> &categories() const { return m_categories; }
    const QList<SampleTitle> &titles() const { return m_titles; }
    const SampleTitle *title(int id) const;
    const Category *category(int id) const;

    VideoPage query(const VideoQuery &query) const;

    // The newest app version the site config announces; newer than any build
    // by default, so the update dialog can be seen.
    QString offeredAppVersion = QStringLiteral("2.0.0");

private:
    bool matches(const SampleTitle &title, const VideoQuery &query) const;

    QList<Category> m_categories;
    QList<SampleTitle> m_titles;
};
