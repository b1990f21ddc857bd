/*
 * Produces answers that a connection sends over time, plus one ordinary body rewritten to be huge.
 * The three source builders return a callable that yields the next piece on each call: bytes to
 * send, an empty array once the answer is complete, or no value when it should stall. Progress
 * lives behind a shared pointer captured by the callable, so the pieces follow on from one another
 * in call order. The record lists are generated as they are asked for, starting from a shared
 * envelope opening.
 */
#include "streamed_answers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <memory>

namespace StreamedAnswers {

namespace {

constexpr qsizetype kPiece = 64 * 1024;
const QByteArray kOpening = R"({"code":1,"msg":"数据列表","page":1,"pagecount":1,"limit":"20","total":20,"list":[)";

} // namespace

QByteArray head()
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
}

HttpConnection::PieceSource trickle(const QByteArray &body, int pieceBytes, qint64 stallAfterBytes)
{
    auto sent = std::make_shared<qint64>(0);
    // With a 10-byte body and pieces of 4, the calls yield 4, 4, 2 and then an empty array. With a
    // stall after 6 they yield 4, 2 and then no value. The stall is tested before the end, so a
    // limit equal to the body size stalls instead of finishing.
    return [body, pieceBytes, stallAfterBytes, sent]() -> std::optional<QByteArray> {
        if (stallAfterBytes >= 0 && *sent >= stallAfterBytes)
            return std::nullopt;
        if (*sent >= body.size())
            return QByteArray();
        qint64 size = qMin<qint64>(pieceBytes, body.size() - *sent);
        if (stallAfterBytes >= 0)
            size = qMin(size, stallAfterBytes - *sent);
        const QByteArray piece = body.mid(*sent, size);
        *sent += size;
        return piece;
    };
}

HttpConnection::PieceSource oversized(qint64 bytes)
{
    // Each record is {"vod_id":N,"vod_name":"<name>","vod_pic":"","vod_remarks":"HD"}.
    constexpr int kRecords = 20;
    struct State {
        int record = 0;
        qint64 nameLeft = -1; // -1: the record's opening is next
        bool opened = false;
        bool closed = false;
    };
    // Spreads the wanted size over the records, less about 60 bytes of fixed JSON in each. The
    // opening is 86 bytes, so asking for 20086 gives (20086 - 86) / 20 - 60 = 940 name bytes. Tiny
    // requests still get one byte.
    const qint64 nameBytes = qMax<qint64>(1, (bytes - kOpening.size()) / kRecords - 60);
    auto state = std::make_shared<State>();
    return [state, nameBytes]() -> std::optional<QByteArray> {
        if (state->closed)
            return QByteArray();
        QByteArray piece;
        if (!state->opened) {
            piece += kOpening;
            state->opened = true;
        }
        while (piece.size() < kPiece) {
            if (state->record == kRecords) {
                piece += "]}";
                state->closed = true;
                break;
            }
            // A name can span several calls; nameLeft then stays positive and the next piece
            // carries on with it, without a new record opening.
            if (state->nameLeft < 0) {
                if (state->record > 0)
                    piece += ',';
                piece += R"({"vod_id":)" + QByteArray::number(9001 + state->record) + R"(,"vod_name":")";
                state->nameLeft = nameBytes;
            }
            const qint64 take = qMin<qint64>(state->nameLeft, kPiece - piece.size());
            piece += QByteArray(take, 'N');
            state->nameLeft -= take;
            if (state->nameLeft == 0) {
                piece += R"(","vod_pic":"","vod_remarks":"HD"})";
                state->nameLeft = -1;
                ++state->record;
            }
        }
        return piece;
    };
}

HttpConnection::PieceSource endless()
{
    auto next = std::make_shared<qint64>(0);
    return [next]() -> std::optional<QByteArray> {
        QByteArray piece = *next == 0 ? kOpening : QByteArray();
        while (piece.size() < kPiece) {
            // The comma goes before a record, not after it, so pieces can be cut between records
            // and still join into one list.
            if (*next > 0)
                piece += ',';
            piece += R"({"vod_id":)" + QByteArray::number(++*next) + R"(,"vod_name":"endless","vod_remarks":"HD"})";
        }
        return piece;
    };
}

QByteArray withEpisodes(const QByteArray &body, int count, const QString &mediaUrl)
{
    QJsonObject envelope = QJsonDocument::fromJson(body).object();
    QJsonArray list = envelope.value(u"list"_qs).toArray();
    // A body that is not JSON, or has no record to change, is returned untouched.
    if (list.isEmpty())
        return body;
    QStringList episodes;
    episodes.reserve(count);
    // The URL is appended after arg(), so a percent sequence in it is not taken for a placeholder.
    // Two episodes give 第1集$URL#第2集$URL.
    for (int i = 1; i <= count; ++i)
        episodes.append(u"第%1集$"_qs.arg(i) + mediaUrl);
    QJsonObject record = list.first().toObject();
    record.insert(u"vod_play_from"_qs, u"huge"_qs);
    record.insert(u"vod_play_url"_qs, episodes.join(u'#'));
    list[0] = record;
    envelope.insert(u"list"_qs, list);
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

} // namespace StreamedAnswers
