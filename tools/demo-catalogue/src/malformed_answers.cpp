#include "catalogue_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Envelopes that are valid JSON but carry values of the wrong JSON types, to
// check that readers neither crash nor show garbage.

QByteArray CatalogueServer::wrongTypeDetailBody()
{
    const QJsonObject record{
        {u"vod_id"_qs, true}, // boolean
        {u"vod_name"_qs, 12345}, // number
        {u"vod_pic"_qs, false}, // boolean
        {u"vod_remarks"_qs, QJsonValue::Null}, // null
        {u"vod_year"_qs, 2023}, // number
        {u"vod_area"_qs, QJsonArray{u"大陆"_qs, u"香港"_qs}}, // array of texts
        {u"type_id"_qs, QJsonObject{{u"id"_qs, 6}}}, // object
        {u"type_name"_qs, QJsonValue::Null}, // null
        {u"vod_score"_qs, 8.5}, // number (not text)
        {u"vod_director"_qs, QJsonObject{{u"name"_qs, u"王伟"_qs}}}, // object
        {u"vod_actor"_qs, QJsonArray{u"张三"_qs, u"李四"_qs}}, // array of texts
        {u"vod_content"_qs, QJsonObject{{u"html"_qs, u"<p>简介</p>"_qs}}}, // object
        {u"vod_play_from"_qs, 42}, // number
        {u"vod_play_url"_qs, QJsonArray{u"第01集$http://127.0.0.1/x.m3u8"_qs}}, // array
        {u"vod_time"_qs, QJsonValue::Null}, // null
    };
    return QJsonDocument(QJsonObject{{u"code"_qs, 1}, {u"msg"_qs, u"数据列表"_qs}, {u"list"_qs, QJsonArray{record}}})
        .toJson(QJsonDocument::Compact);
}

QByteArray CatalogueServer::wrongTypeListBody()
{
    const QJsonArray classes{
        u"电影"_qs, // a text, not a category object
        7, // a number
        QJsonValue::Null, // null
        QJsonObject{{u"type_id"_qs, 1},
                    {u"type_pid"_qs, 0}, // the one well-formed record
                    {u"type_name"_qs, u"电影"_qs}},
        QJsonObject{{u"type_id"_qs, QJsonValue::Null}, // id null,
                    {u"type_pid"_qs, 0},
                    {u"type_name"_qs, 2024}}, // name a number
        QJsonObject{{u"type_id"_qs, QJsonObject{{u"id"_qs, 3}}}, // id an object,
                    {u"type_pid"_qs, QJsonValue::Null}, // parent null,
                    {u"type_name"_qs, QJsonObject{{u"zh"_qs, u"动漫"_qs}}}}, // name an object
        QJsonObject{{u"type_id"_qs, 4},
                    {u"type_pid"_qs, QJsonObject{{u"id"_qs, 0}}}, // parent an object,
                    {u"type_name"_qs, QJsonValue::Null}}, // name null
        QJsonObject{
            {u"type_id"_qs, 6}, {u"type_pid"_qs, 1}, {u"type_name"_qs, QJsonArray{u"动作片"_qs}}}, // name an array
    };
    return QJsonDocument(QJsonObject{{u"code"_qs, 1}, {u"msg"_qs, u"数据列表"_qs}, {u"class"_qs, classes}})
        .toJson(QJsonDocument::Compact);
}

QByteArray CatalogueServer::manyAreasConfigBody(int count)
{
    QJsonArray areas;
    for (int i = 0; i < count; ++i)
        areas.append(u"地区%1"_qs.arg(i + 1));
    return QJsonDocument(QJsonObject{{u"code"_qs, 1},
                                     {u"data"_qs, QJsonObject{{u"app_name"_qs, u"Solvanto"_qs}, {u"area"_qs, areas}}}})
        .toJson(QJsonDocument::Compact);
}
