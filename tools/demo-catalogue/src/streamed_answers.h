#pragma once

#include "http_connection.h"

#include <QByteArray>

// Bodies sent over time, for the fault modes that test how a client bounds what
// one answer may cost: a slow trickle, an answer far too large, one that never ends.
namespace StreamedAnswers {

// The status line and headers of a streamed 200 answer: no Content-Length, the end
// of the body is the end of the connection.
QByteArray head();

// `body` in pieces of pieceBytes; after stallAfterBytes bytes (negative = never)
// sending stops and the connection stays open.
HttpConnection::PieceSource trickle(const QByteArray &body, int pieceBytes, qint64 stallAfterBytes);

// A valid videolist envelope of about `bytes` bytes: 20 records whose names make up
// the size. Made piece by piece, so the server never holds it whole.
HttpConnection::PieceSource oversized(qint64 bytes);

// An envelope whose list never ends.
HttpConnection::PieceSource endless();

// The detail answer `body` with its first record's sources replaced by one source
// of `count` episodes, all playing `mediaUrl`.
QByteArray withEpisodes(const QByteArray &body, int count, const QString &mediaUrl);

} // namespace StreamedAnswers
