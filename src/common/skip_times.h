#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The opening and ending lengths a viewer set per title, so a series' opening
// and ending are skipped in every episode, and the rule that applies them.
// Stored as one JSON array (`skip_times`, newest first, at most kMaxTitles
// entries {"id", "opening", "ending"}); a title that is set back to off leaves it.
namespace SkipTimes {

inline constexpr int kMaxTitles = 200;
inline constexpr int kMaxSeconds = 300;
inline constexpr int kStepSeconds = 5;
// Ids up to this long are stored as they are; a longer one by its SHA-256
// ("#<64 hex digits>"), so an entry stays small whatever id a server sends.
inline constexpr qsizetype kMaxIdInKey = 64;

struct Lengths {
    int opening = 0; // seconds skipped at the start of an episode
    int ending = 0; // seconds before the end where the ending starts
    bool isOff() const { return opening <= 0 && ending <= 0; }
    bool operator==(const Lengths &) const = default;
};

QString storageKey();
// What a title is stored under.
QString titleKey(const QString &titleId);
// A length as stored: a multiple of kStepSeconds from 0 to kMaxSeconds.
int bounded(int seconds);

// The stored array with the title's lengths first (or removed when off), at most
// kMaxTitles entries. std::nullopt with *error set when the stored text is not a
// JSON array.
std::optional<QByteArray> withLengths(const QByteArray &storedText, const QString &titleId, const Lengths &lengths,
                                      QString *error);
// The title's lengths in a stored text; off when absent or unreadable.
Lengths lengthsIn(const QByteArray &storedText, const QString &titleId);

// Read and write the store. store() merges under the store's update lock with
// what another instance wrote; an unreadable value is replaced (logged once).
Lengths read(const QString &titleId);
bool store(const QString &titleId, const Lengths &lengths);

// Where an episode starts, from the position it would resume at (seconds) and
// its duration (0 while unknown): after the opening when the resume position is
// inside it and the opening is shorter than the episode; the resume position otherwise.
double startPosition(double resumeAt, const Lengths &lengths, double durationSeconds);
// Where the ending starts; -1 when there is none (no ending length, or one as
// long as the episode).
double endingStart(const Lengths &lengths, double durationSeconds);

} // namespace SkipTimes
