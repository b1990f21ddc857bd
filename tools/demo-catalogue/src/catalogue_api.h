#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class QUrlQuery;
class SampleCatalogue;
struct SampleTitle;

// Turns the query of GET /api.php/provide/vod into the JSON envelope the
// video-collection API answers with. URLs inside records (posters, episodes,
// download links) are built on `serverUrl`, e.g. "http://127.0.0.1:8899".

inline constexpr char kApiPath[] = "/api.php/provide/vod";

QByteArray answerApiQuery(const SampleCatalogue &catalogue, const QUrlQuery &query, const QString &serverUrl);

QJsonObject titleRecord(const SampleTitle &title, const QString &serverUrl);
