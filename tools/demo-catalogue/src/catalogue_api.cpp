/*
 * Picks an answer by the "ac" parameter and builds it as compact JSON from the sample catalogue.
 * Each builder reads its own parameters, asks the catalogue and wraps the result in an envelope
 * with a code and a message. Title lists and details share one record builder, so a title looks
 * the same in both. Nothing is kept between calls, and every link is made from the server address
 * passed in.
 */
#include "catalogue_api.h"

#include "sample_catalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

QByteArray toJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Values are read fully percent-decoded; a '+' stays a '+' (Qt clients send
// a space as %20, and a literal '+' unencoded).
std::optional<int> intParam(const QUrlQuery &query, const QString &key)
{
    // An absent parameter reads as empty text, which fails to convert just as "abc" does, so both
    // give nullopt and the caller's default applies.
    bool ok = false;
    const int value = query.queryItemValue(key, QUrl::FullyDecoded).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QByteArray categoryList(const SampleCatalogue &catalogue)
{
    QJsonArray classes;
    for (const Category &c : catalogue.categories())
        classes.append(QJsonObject{{u"type_id"_qs, c.id}, {u"type_pid"_qs, c.parentId}, {u"type_name"_qs, c.name}});
    return toJson({{u"code"_qs, 1}, {u"msg"_qs, u"数据列表"_qs}, {u"class"_qs, classes}});
}

// Bad or missing numbers never fail the request: "pg=abc" gives page 1, and without a usable
// pagesize or num the page holds 20 titles.
QByteArray videoList(const SampleCatalogue &catalogue, const QUrlQuery &query, const QString &serverUrl)
{
    const auto text
        = [&](const char *key) { return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded); };
    VideoQuery q;
    q.page = intParam(query, u"pg"_qs).value_or(1);
    // The client sends num and pagesize alike; either one is enough.
    q.pageSize = intParam(query, u"pagesize"_qs).value_or(intParam(query, u"num"_qs).value_or(20));
    // Zero and negative types mean no type filter. The level below has no such rule, so "level=0"
    // is passed on as 0.
    if (const auto t = intParam(query, u"t"_qs); t && *t > 0)
        q.typeId = t;
    q.level = intParam(query, u"level"_qs);
    q.year = text("year");
    q.area = text("area");
    q.order = text("by");
    q.keyword = text("wd");

    // The page figures in the answer come from the catalogue's result, not from the request. The
    // limit is sent as a string while the other figures are numbers, so a client has to accept
    // both.
    const VideoPage page = catalogue.query(q);
    QJsonArray list;
    for (const SampleTitle *t : page.titles)
        list.append(titleRecord(*t, serverUrl));
    return toJson({{u"code"_qs, 1},
                   {u"msg"_qs, u"数据列表"_qs},
                   {u"page"_qs, page.page},
                   {u"pagecount"_qs, page.pageCount},
                   {u"limit"_qs, QString::number(page.pageSize)},
                   {u"total"_qs, page.total},
                   {u"list"_qs, list}});
}

// Records follow the order of the ids, and an id given twice gives two records. An id the
// catalogue does not know is left out, so the list can be empty while the code is still 1.
QByteArray detail(const SampleCatalogue &catalogue, const QUrlQuery &query, const QString &serverUrl)
{
    QJsonArray list;
    // Real sites take "ids=1,2,3"; the app only ever sends one.
    const QStringList ids = query.queryItemValue(u"ids"_qs, QUrl::FullyDecoded).split(u',');
    // Spaces around an id are dropped, and text that is no number is looked up as 0.
    for (const QString &id : ids)
        if (const SampleTitle *t = catalogue.title(id.trimmed().toInt()))
            list.append(titleRecord(*t, serverUrl));
    return toJson({{u"code"_qs, 1}, {u"msg"_qs, u"数据列表"_qs}, {u"list"_qs, list}});
}

QByteArray config(const SampleCatalogue &catalogue, const QString &serverUrl)
{
    const QJsonObject data{
        {u"app_name"_qs, u"Solvanto 演示站"_qs},
        {u"app_version"_qs, catalogue.offeredAppVersion},
        {u"app_site_url"_qs, serverUrl},
        {u"app_update_desc"_qs, u"1. 首页新增精选推荐\n2. 播放器支持记忆播放进度\n3. 修复若干已知问题"_qs},
        {u"app_download_mac"_qs, serverUrl + u"/download/solvanto.dmg"_qs},
        {u"app_download_url"_qs, serverUrl + u"/download/solvanto.zip"_qs},
        {u"area"_qs, u"大陆,香港,台湾,美国,韩国,日本"_qs},
        // Long on purpose: the player's announcement strip has to scroll.
        {u"app_notice"_qs,
         u"欢迎来到 Solvanto 演示站！本站所有影片、海报与视频均由本地演示服务器自动生成，仅用于功能演示与测试，"
         "不包含任何真实影视内容。您可以在首页浏览各个分类，使用年份、地区与类型筛选，在搜索页输入片名关键字查找影片，"
         "并在详情页选择不同的播放线路与剧集。播放进度会自动保存，下次打开同一剧集时将从上次的位置继续播放。"
         "如遇到播放卡顿，请尝试切换线路。祝您观影愉快！"_qs},
    };
    return toJson({{u"code"_qs, 1}, {u"msg"_qs, u"获取成功"_qs}, {u"data"_qs, data}});
}

} // namespace

// Sources and their episodes are flattened into two strings that match by position. Sources A and
// B with two episodes each give "A$$$B" and "1$url#2$url$$$1$url#2$url". A name containing one of
// these separators would shift the parts after it.
QJsonObject titleRecord(const SampleTitle &title, const QString &serverUrl)
{
    QStringList from, groups;
    for (const PlaySource &source : title.sources) {
        from << source.name;
        QStringList episodes;
        // The loop runs over the names but also indexes the paths, so a source needs at least as
        // many paths as names. Paths bring their own leading slash, because serverUrl ends without
        // one.
        for (qsizetype e = 0; e < source.episodeNames.size(); ++e)
            episodes << source.episodeNames[e] + u'$' + serverUrl + source.episodePaths[e];
        groups << episodes.join(u'#');
    }
    return QJsonObject{
        {u"vod_id"_qs, title.id},
        {u"vod_name"_qs, title.name},
        {u"vod_pic"_qs, serverUrl + u"/posters/%1.png"_qs.arg(title.id)},
        {u"vod_remarks"_qs, title.remarks},
        {u"vod_year"_qs, title.year},
        {u"vod_area"_qs, title.area},
        {u"type_id"_qs, title.typeId},
        {u"type_name"_qs, title.typeName},
        {u"vod_score"_qs, title.score},
        {u"vod_director"_qs, title.director},
        {u"vod_actor"_qs, title.actors.join(u',')},
        {u"vod_content"_qs, title.content},
        {u"vod_play_from"_qs, from.join(u"$$$"_qs)},
        {u"vod_play_url"_qs, groups.join(u"$$$"_qs)},
        {u"vod_time"_qs, title.updated},
        {u"vod_hits"_qs, title.hits},
        {u"vod_level"_qs, title.level},
    };
}

// An unknown or missing action is reported inside the JSON with code 0, where the other answers
// carry 1.
QByteArray answerApiQuery(const SampleCatalogue &catalogue, const QUrlQuery &query, const QString &serverUrl)
{
    const QString action = query.queryItemValue(u"ac"_qs, QUrl::FullyDecoded);
    if (action == u"list"_qs)
        return categoryList(catalogue);
    if (action == u"videolist"_qs)
        return videoList(catalogue, query, serverUrl);
    if (action == u"detail"_qs)
        return detail(catalogue, query, serverUrl);
    if (action == u"config"_qs)
        return config(catalogue, serverUrl);
    return toJson({{u"code"_qs, 0}, {u"msg"_qs, u"unknown action"_qs}});
}
