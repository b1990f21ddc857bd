/*
 * Builds an invented video catalogue in memory and answers lookups and filtered, paged queries on
 * it. The constructor draws kTitleCount titles from one generator with a fixed seed, reshapes a
 * few for play-source cases, then fills in type names and marks the featured ones. Because the
 * draws form one sequence, adding or removing one changes the values that come after it. Titles
 * sit in m_titles at index id - kFirstTitleId, which the constructor and title() rely on. query()
 * filters with matches(), sorts, and cuts out one page of pointers into m_titles.
 */
#include "sample_catalogue.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <initializer_list>

namespace {

// Own generator rather than <random> distributions, whose output differs
// between standard libraries: the catalogue must be identical everywhere.
class SplitMix {
public:
    explicit SplitMix(quint64 seed)
        : m_state(seed)
    {
    }
    // Unsigned arithmetic wraps at 2^64 by definition, so the state steps the same way on each
    // platform; the shifts and multiplications only scramble the copy that is returned.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // n must be above zero, as it is the divisor; the result lies in 0 to n - 1.
    int below(int n) { return int(next() % quint64(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // Needs a non-empty list and returns a reference into it, so the list has to outlive the use.
    template<typename T> const T &pick(const QList<T> &items) { return items[below(int(items.size()))]; }

private:
    quint64 m_state;
};

enum class Kind { Movie, Series, Variety, Anime, Documentary };

// Fields are id, parent id and name, with parent 0 marking a top-level category. Each top-level
// entry needs at least one child, since the constructor picks from the children.
const QList<Category> kCategories = {
    {1, 0, u"电影"_qs},      {2, 0, u"电视剧"_qs},    {3, 0, u"综艺"_qs},      {4, 0, u"动漫"_qs},
    {5, 0, u"纪录片"_qs},    {6, 1, u"动作片"_qs},    {7, 1, u"喜剧片"_qs},    {8, 1, u"科幻片"_qs},
    {9, 1, u"爱情片"_qs},    {12, 2, u"国产剧"_qs},   {13, 2, u"港台剧"_qs},   {14, 2, u"欧美剧"_qs},
    {15, 2, u"日韩剧"_qs},   {20, 3, u"大陆综艺"_qs}, {21, 3, u"日韩综艺"_qs}, {24, 4, u"国产动漫"_qs},
    {25, 4, u"日本动漫"_qs}, {26, 4, u"欧美动漫"_qs}, {30, 5, u"自然纪录"_qs}, {31, 5, u"人文纪录"_qs},
};

const QStringList kRegions
    = {u"大陆"_qs, u"香港"_qs, u"台湾"_qs, u"美国"_qs, u"韩国"_qs, u"日本"_qs, u"泰国"_qs, u"英国"_qs};

// Sub-categories whose region is implied by their name.
const QHash<int, QStringList> kRegionsBySubCategory = {
    {12, {u"大陆"_qs}},
    {13, {u"香港"_qs, u"台湾"_qs}},
    {14, {u"美国"_qs, u"英国"_qs}},
    {15, {u"韩国"_qs, u"日本"_qs}},
    {20, {u"大陆"_qs}},
    {21, {u"韩国"_qs, u"日本"_qs}},
    {24, {u"大陆"_qs}},
    {25, {u"日本"_qs}},
    {26, {u"美国"_qs, u"英国"_qs}},
};

// These lists bound how many different names exist: 24 heads and 20 tails give 480. The
// constructor redraws until a name is unused, so shortening them or raising kTitleCount too far
// would keep it looping forever.
const QStringList kNameHeads
    = {u"星河"_qs, u"长夜"_qs, u"风起"_qs, u"云端"_qs, u"青春"_qs, u"山海"_qs, u"烈火"_qs, u"暗影"_qs,
       u"归途"_qs, u"春光"_qs, u"迷城"_qs, u"逆光"_qs, u"白夜"_qs, u"江湖"_qs, u"浮生"_qs, u"海角"_qs,
       u"追梦"_qs, u"天际"_qs, u"沉默"_qs, u"流金"_qs, u"雪国"_qs, u"破晓"_qs, u"明月"_qs, u"少年"_qs};
const QStringList kNameTails = {u"往事"_qs, u"传说"_qs, u"密码"_qs, u"之恋"_qs, u"行动"_qs, u"档案"_qs, u"奇缘"_qs,
                                u"物语"_qs, u"岁月"_qs, u"追踪"_qs, u"风云"_qs, u"边缘"_qs, u"日记"_qs, u"迷局"_qs,
                                u"人间"_qs, u"来信"_qs, u"之城"_qs, u"使命"_qs, u"守望"_qs, u"笔记"_qs};
const QStringList kVarietyHeads = {u"周末"_qs, u"全员"_qs, u"极限"_qs, u"欢乐"_qs, u"星光"_qs, u"奇妙"_qs};
const QStringList kVarietyTails = {u"挑战"_qs, u"大会"_qs, u"派对"_qs, u"之旅"_qs, u"练习生"_qs, u"食堂"_qs};
// A few Latin names so keyword search has case to ignore.
const QStringList kLatinHeads = {u"Nova"_qs, u"Echo"_qs, u"Alpha"_qs, u"Zero"_qs};

struct NameParts {
    QStringList family, given;
    bool familyFirst;
    QString joiner;
};
const NameParts kChineseNames
    = {{u"王"_qs, u"李"_qs, u"张"_qs, u"刘"_qs, u"陈"_qs, u"杨"_qs, u"黄"_qs, u"赵"_qs, u"周"_qs, u"吴"_qs,
        u"林"_qs, u"郭"_qs, u"何"_qs, u"高"_qs, u"罗"_qs, u"梁"_qs, u"宋"_qs, u"唐"_qs, u"许"_qs, u"韩"_qs},
       {u"伟"_qs, u"芳"_qs, u"娜"_qs, u"敏"_qs, u"静"_qs, u"强"_qs, u"磊"_qs, u"洋"_qs, u"艳"_qs, u"杰"_qs, u"婷"_qs,
        u"浩"_qs, u"宇"_qs, u"欣怡"_qs, u"子轩"_qs, u"晓明"_qs, u"一鸣"_qs, u"思远"_qs, u"雨桐"_qs},
       true,
       QString()};
const NameParts kKoreanNames = {{u"金"_qs, u"朴"_qs, u"崔"_qs, u"郑"_qs, u"姜"_qs},
                                {u"智妍"_qs, u"敏镐"_qs, u"秀贤"_qs, u"惠善"_qs, u"宇彬"_qs},
                                true,
                                QString()};
const NameParts kJapaneseNames = {{u"山田"_qs, u"佐藤"_qs, u"铃木"_qs, u"高桥"_qs, u"中村"_qs},
                                  {u"太郎"_qs, u"花子"_qs, u"健"_qs, u"由美"_qs, u"翔太"_qs},
                                  true,
                                  QString()};
const NameParts kWesternNames = {{u"史密斯"_qs, u"布朗"_qs, u"威尔逊"_qs, u"泰勒"_qs, u"克拉克"_qs, u"怀特"_qs},
                                 {u"约翰"_qs, u"迈克尔"_qs, u"艾玛"_qs, u"莎拉"_qs, u"大卫"_qs, u"露西"_qs},
                                 false,
                                 u"·"_qs};

const QStringList kPlaces = {u"一座海边小城"_qs, u"繁华都市"_qs, u"偏远山村"_qs, u"未来太空站"_qs,
                             u"古老王朝"_qs,     u"雪山脚下"_qs, u"老街深处"_qs};
const QStringList kEvents = {u"一桩离奇失踪案"_qs, u"一场家族恩怨"_qs, u"一次时空穿越"_qs,
                             u"一场商业阴谋"_qs,   u"一场青春赛事"_qs, u"一段未了情缘"_qs};
const QStringList kEndings = {u"他们必须在真相大白之前做出选择"_qs, u"一段尘封的往事逐渐浮出水面"_qs,
                              u"友情与信念经受着前所未有的考验"_qs, u"每个人都不得不面对内心的恐惧"_qs};
const QStringList kHooks
    = {u"节奏紧凑，反转不断"_qs, u"画面唯美，配乐动人"_qs, u"笑点密集，温情收尾"_qs, u"群像刻画细腻"_qs};
const QStringList kSourceNames = {u"极速线路"_qs, u"高清线路"_qs, u"备用线路"_qs, u"蓝光线路"_qs, u"云播线路"_qs};
const QStringList kMovieRemarks = {u"HD"_qs, u"高清"_qs, u"蓝光"_qs, u"正片"_qs};

// These end in the same relative paths that the media generator uses below its media directory, so
// the two must change together.
const QString kHlsPath = u"/media/hls/index.m3u8"_qs;
const QString kMp4Path = u"/media/clip.mp4"_qs;
const QString kDualTrackPath = u"/media/dual.mp4"_qs;

// Each id must fall inside the generated range, because the constructor turns it straight into an
// index of m_titles.
const QList<int> kFeaturedIds = {1005, 1023, 1047, 1088, 1120, 1166};

// Expects a top-level id; a sub-category such as 12 would fall through to Movie.
Kind kindOf(int topLevelId)
{
    switch (topLevelId) {
    case 2:
        return Kind::Series;
    case 3:
        return Kind::Variety;
    case 4:
        return Kind::Anime;
    case 5:
        return Kind::Documentary;
    default:
        return Kind::Movie;
    }
}

const NameParts &namesFor(const QString &area)
{
    if (area == u"韩国"_qs)
        return kKoreanNames;
    if (area == u"日本"_qs)
        return kJapaneseNames;
    if (area == u"美国"_qs || area == u"英国"_qs)
        return kWesternNames;
    return kChineseNames;
}

QString personName(SplitMix &rng, const QString &area)
{
    const NameParts &parts = namesFor(area);
    const QString family = rng.pick(parts.family);
    const QString given = rng.pick(parts.given);
    return parts.familyFirst ? family + parts.joiner + given : given + parts.joiner + family;
}

QString episodeName(int number)
{
    return u"第%1集"_qs.arg(number, 2, 10, QLatin1Char('0'));
}

// Names and paths are parallel lists, so index e - 1 in both belongs to episode e. The episodes of
// one source all point at the same clip.
PlaySource mediaSource(const QString &name, int episodes, bool hls)
{
    PlaySource source{name, {}, {}};
    for (int e = 1; e <= episodes; ++e) {
        source.episodeNames << episodeName(e);
        source.episodePaths << (hls ? kHlsPath : kMp4Path);
    }
    return source;
}

// takeAt() removes each name as it is used, so no two sources of a title share one; count may not
// exceed the five names. Formats alternate: for id 1001 the first source is MP4, the second HLS.
QList<PlaySource> mediaSources(SplitMix &rng, int count, int episodes, int id)
{
    QStringList names = kSourceNames;
    QList<PlaySource> sources;
    for (int s = 0; s < count; ++s)
        sources << mediaSource(names.takeAt(rng.below(int(names.size()))), episodes, (id + s) % 2 == 0);
    return sources;
}

int sourceCount(SplitMix &rng)
{
    const int r = rng.below(100);
    return r < 40 ? 1 : r < 70 ? 2 : r < 85 ? 3 : r < 95 ? 4 : 5;
}

int episodeCount(SplitMix &rng, Kind kind)
{
    switch (kind) {
    case Kind::Movie:
        return rng.below(10) == 0 ? 2 : 1;
    case Kind::Series:
        return rng.between(6, 40);
    case Kind::Variety:
        return rng.between(4, 20);
    case Kind::Anime:
        return rng.between(12, 40);
    case Kind::Documentary:
        return rng.between(1, 8);
    }
    return 1;
}

QString remarksFor(SplitMix &rng, Kind kind, int episodes)
{
    if (kind == Kind::Movie)
        return rng.pick(kMovieRemarks);
    switch (rng.below(3)) {
    case 0:
        return u"完结"_qs;
    case 1:
        return u"全%1集"_qs.arg(episodes);
    default:
        return u"更新至%1集"_qs.arg(episodes);
    }
}

// currentYear must be 2015 or later, or the last range below is empty and cannot be drawn from.
// The first eleven indexes return a pinned year without using a random number.
QString yearFor(SplitMix &rng, int index, int currentYear)
{
    // Every decade filter and the fixed year chips find something.
    const QList<int> pinned = {1975, 1979, 1983, 1988, 1992, 1997, 1999, 2022, 2023, currentYear - 1, currentYear};
    if (index < pinned.size())
        return QString::number(pinned[index]);
    const int r = rng.below(100);
    const int year = r < 12   ? rng.between(1975, 1999)
                     : r < 30 ? rng.between(2000, 2014)
                              : rng.between(2015, currentYear);
    return QString::number(year);
}

QString synopsis(SplitMix &rng, const QString &name, const QString &lead)
{
    QString html = u"<p>《%1》讲述了%2在%3卷入%4的故事，%5。</p>"_qs.arg(name, lead, rng.pick(kPlaces),
                                                                         rng.pick(kEvents), rng.pick(kEndings));
    if (rng.below(2) == 0)
        html += u"<p><strong>看点：</strong>%1。<br/>适合全家观看。</p>"_qs.arg(rng.pick(kHooks));
    return html;
}

} // namespace

SampleCatalogue::SampleCatalogue(int currentYear)
    : m_categories(kCategories)
{
    SplitMix rng(0x501A7D0ULL);
    QSet<QString> usedNames;
    QList<int> topLevel, subCategories;
    for (const Category &c : m_categories)
        (c.parentId == 0 ? topLevel : subCategories) << c.id;

    for (int i = 0; i < kTitleCount; ++i) {
        SampleTitle t;
        t.id = kFirstTitleId + i;

        const int r = rng.below(100);
        const int top = r < 35 ? 1 : r < 65 ? 2 : r < 75 ? 3 : r < 90 ? 4 : 5;
        QList<int> subs;
        for (int id : subCategories)
            if (category(id)->parentId == top)
                subs << id;
        t.typeId = (i % 12 == 7) ? top : rng.pick(subs); // a few sit directly in a top-level one
        const Kind kind = kindOf(top);

        // The Latin test comes first, so every twelfth title gets such a name whatever its kind.
        // Names must be unique, and a clash draws head, tail and suffix again.
        do {
            if (i % 12 == 3)
                t.name = rng.pick(kLatinHeads) + rng.pick(kNameTails);
            else if (kind == Kind::Variety)
                t.name = rng.pick(kVarietyHeads) + rng.pick(kVarietyTails);
            else
                t.name = rng.pick(kNameHeads) + rng.pick(kNameTails);
            if ((kind == Kind::Series || kind == Kind::Variety) && rng.below(5) == 0)
                t.name += u" 第%1季"_qs.arg(rng.between(2, 4));
        } while (usedNames.contains(t.name));
        usedNames.insert(t.name);

        // operator[] on a const QHash returns a temporary list and pick() a reference into it, so
        // the copy into t.area has to happen within this one statement. Titles placed directly in
        // a top-level category are not in the hash and take any region.
        t.area
            = kRegionsBySubCategory.contains(t.typeId) ? rng.pick(kRegionsBySubCategory[t.typeId]) : rng.pick(kRegions);
        // Stepping by 7 scatters the pinned years: i = 0 gets index 0, i = 1 index 7. kTitleCount
        // must not be a multiple of 7, or indexes such as 1 would never come up.
        t.year = yearFor(rng, (i * 7) % kTitleCount, currentYear);
        t.score = u"%1.%2"_qs.arg(rng.between(5, 9)).arg(rng.below(10));
        t.director = personName(rng, t.area);
        const int actorCount = rng.between(2, 5);
        // Redraws until the cast has no repeats and does not include the director. The smallest
        // name sets offer 25 combinations, enough for the six people needed at most.
        while (t.actors.size() < actorCount) {
            const QString actor = personName(rng, t.area);
            if (!t.actors.contains(actor) && actor != t.director)
                t.actors << actor;
        }
        t.content = synopsis(rng, t.name, t.actors.first());

        const int year = t.year.toInt();
        // Older titles count as updated last year: with currentYear 2024, a 1983 title starts from
        // 2023-01-01, and just under 300 days at most are added.
        const QDateTime base(QDate(std::max(year, currentYear - 1), 1, 1), QTime(0, 0), Qt::UTC);
        // The fixed-width, year-first format makes text order equal time order, which query()
        // relies on when sorting.
        t.updated = base.addSecs(qint64(rng.below(300 * 86400))).toString(u"yyyy-MM-dd hh:mm:ss"_qs);
        t.hits = rng.below(100000);

        const int episodes = episodeCount(rng, kind);
        t.remarks = remarksFor(rng, kind, episodes);
        t.sources = mediaSources(rng, sourceCount(rng), episodes, t.id);
        m_titles << t;
    }

    // Hand-shaped titles for the play-source edge cases.
    SampleTitle &unnamed = m_titles[kEmptySourceNameTitleId - kFirstTitleId];
    // m_titles no longer grows, so references into it stay valid. These draws follow the main loop
    // and thus leave the other titles as they were.
    unnamed.sources = mediaSources(rng, 3, std::max(2, int(unnamed.sources.first().episodeNames.size())), unnamed.id);
    unnamed.sources[1].name.clear();

    SampleTitle &web = m_titles[kWebSourceTitleId - kFirstTitleId];
    web.sources = {mediaSource(kSourceNames[1], kWebEpisodePages, true), PlaySource{u"网页线路"_qs, {}, {}}};
    for (int e = 1; e <= kWebEpisodePages; ++e) {
        web.sources[1].episodeNames << episodeName(e);
        web.sources[1].episodePaths << u"/web/episode%1.html"_qs.arg(e);
    }

    SampleTitle &many = m_titles[kFiveSourcesTitleId - kFirstTitleId];
    many.sources = mediaSources(rng, 5, int(many.sources.first().episodeNames.size()), many.id);

    SampleTitle &forty = m_titles[kFortyEpisodesTitleId - kFirstTitleId];
    forty.typeId = 12;
    forty.area = u"大陆"_qs;
    forty.remarks = u"全40集"_qs;
    forty.sources = mediaSources(rng, 2, 40, forty.id);

    SampleTitle &tracks = m_titles[kTwoTrackTitleId - kFirstTitleId];
    tracks.remarks = u"双语 · 字幕"_qs;
    tracks.sources = {PlaySource{u"双语线路"_qs, {}, {}}};
    for (int e = 1; e <= kTwoTrackEpisodes; ++e) {
        tracks.sources[0].episodeNames << episodeName(e);
        tracks.sources[0].episodePaths << kDualTrackPath;
    }

    // Has to follow the edits above, since one of them changes a typeId.
    for (SampleTitle &t : m_titles)
        t.typeName = category(t.typeId)->name;

    // The level is what a query's level filter compares with, and the score takes the last digit
    // of the id: 1023 gets 9.3, 1120 gets 9.0.
    for (int id : kFeaturedIds) {
        SampleTitle &featured = m_titles[id - kFirstTitleId];
        featured.level = 9;
        featured.score = u"9.%1"_qs.arg(id % 10);
    }
}

const SampleTitle *SampleCatalogue::title(int id) const
{
    const int index = id - kFirstTitleId;
    return index >= 0 && index < m_titles.size() ? &m_titles[index] : nullptr;
}

const Category *SampleCatalogue::category(int id) const
{
    for (const Category &c : m_categories)
        if (c.id == id)
            return &c;
    return nullptr;
}

// A filter left unset or empty lets the title pass; the ones that are set must all hold. An
// unknown type id matches nothing.
bool SampleCatalogue::matches(const SampleTitle &title, const VideoQuery &query) const
{
    if (query.typeId) {
        const Category *wanted = category(*query.typeId);
        if (!wanted)
            return false;
        const bool direct = title.typeId == wanted->id;
        // A top-level filter takes in its children: 1 also matches titles typed 6 to 9, while 6
        // matches only 6.
        const bool child = wanted->parentId == 0 && category(title.typeId)->parentId == wanted->id;
        if (!direct && !child)
            return false;
    }
    if (query.level && title.level != *query.level)
        return false;
    if (!query.year.isEmpty()) {
        static const QRegularExpression range(u"^(\\d{4})-(\\d{4})$"_qs);
        const auto m = range.match(query.year);
        if (m.hasMatch()) {
            // Both ends count, so 1990-1999 includes 1990 and 1999. A value in any other form is
            // compared as text.
            const int year = title.year.toInt();
            if (year < m.captured(1).toInt() || year > m.captured(2).toInt())
                return false;
        } else if (title.year != query.year) {
            return false;
        }
    }
    if (!query.area.isEmpty() && title.area != query.area)
        return false;
    if (!query.keyword.isEmpty() && !title.name.contains(query.keyword, Qt::CaseInsensitive))
        return false;
    return true;
}

VideoPage SampleCatalogue::query(const VideoQuery &query) const
{
    QList<const SampleTitle *> found;
    for (const SampleTitle &t : m_titles)
        if (matches(t, query))
            found << &t;

    // Ties fall back to the id because std::sort is not stable; without that, equal titles could
    // swap between requests and repeat or vanish across pages. An order other than hits means
    // newest update first.
    if (query.order == u"hits"_qs) {
        std::sort(found.begin(), found.end(), [](const SampleTitle *a, const SampleTitle *b) {
            return a->hits != b->hits ? a->hits > b->hits : a->id < b->id;
        });
    } else {
        std::sort(found.begin(), found.end(), [](const SampleTitle *a, const SampleTitle *b) {
            return a->updated != b->updated ? a->updated > b->updated : a->id > b->id;
        });
    }

    VideoPage page;
    page.pageSize = std::clamp(query.pageSize, 1, kMaxPageSize);
    page.page = std::max(query.page, 1);
    page.total = int(found.size());
    // Rounds up: 45 titles at 20 a page give 64 / 20 = 3 pages, and no titles give 0.
    page.pageCount = (page.total + page.pageSize - 1) / page.pageSize;
    // Widened before multiplying, so a huge page number does not overflow int. A page past the end
    // keeps its totals and returns no titles.
    const qsizetype first = qsizetype(page.page - 1) * page.pageSize;
    if (first < found.size())
        page.titles = found.mid(first, page.pageSize);
    return page;
}
