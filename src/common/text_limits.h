#pragma once

#include <QCryptographicHash>
#include <QString>

// Bounds on what one catalogue answer can put on screen or into a store, so a
// hostile or broken server cannot make layout, memory or a save grow without
// limit. Texts are cut at these lengths (in UTF-16 code units, never inside a
// surrogate pair) before they reach a text item or a stored entry.
namespace TextLimits {

inline constexpr qsizetype kName = 200; // a title's name, a category's name
inline constexpr qsizetype kSynopsis = 2000; // a synopsis after its tags are removed
inline constexpr qsizetype kShortText = 500; // any other text a card or the detail screen shows
inline constexpr qsizetype kUrl = 4096; // a poster or stream address
inline constexpr int kRecordsPerPage = 100; // records of one page that are shown

// text cut to at most limit code units, without splitting a surrogate pair.
inline QString cut(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype end = limit;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

// A title id too long to name a stored key, as the key names it instead: the
// SHA-256 (hex) of the id cut as a stored text is, so a key stays short.
inline QString hashedId(const QString &titleId)
{
    const QByteArray id = cut(titleId, kShortText).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex());
}

} // namespace TextLimits
