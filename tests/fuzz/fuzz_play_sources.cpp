// Play-source parsing on any record text: the input is a detail record (JSON) or,
// when it is not JSON, the two fields themselves split at the first NUL byte.
#include "common/play_sources.h"
#include "fuzz_support.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input = inputView(data, size);
    QJsonObject record = QJsonDocument::fromJson(input.toByteArray()).object();
    if (record.isEmpty()) {
        const qsizetype nul = input.indexOf('\0');
        const QByteArrayView names = nul < 0 ? input : input.first(nul);
        const QByteArrayView urls = nul < 0 ? QByteArrayView() : input.sliced(nul + 1);
        record.insert(QStringLiteral("vod_play_from"), QString::fromUtf8(names));
        record.insert(QStringLiteral("vod_play_url"), QString::fromUtf8(urls));
    }

    QVector<PlaySources::Source> detail;
    QVector<PlaySources::UnsplitSource> unsplit;
    const bool detailOk = PlaySources::parseDetail(record, &detail);
    const bool unsplitOk = PlaySources::parseUnsplit(record, &unsplit);
    FUZZ_CHECK(detailOk == unsplitOk);
    if (!detailOk)
        return 0;
    // Both forms name the same sources; splitting later gives the same episodes.
    FUZZ_CHECK(detail.size() == unsplit.size());
    FUZZ_CHECK(detail.size() <= PlaySources::kMaxSources);
    for (qsizetype i = 0; i < detail.size(); ++i) {
        FUZZ_CHECK(detail[i].name == unsplit[i].name && !detail[i].name.isEmpty());
        FUZZ_CHECK(detail[i].episodes.size() <= PlaySources::kMaxEpisodes);
        FUZZ_CHECK(detail[i].episodes == PlaySources::episodes(unsplit[i].urls));
    }
    PlaySources::toVariant(detail);
    return 0;
}
