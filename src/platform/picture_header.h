#pragma once

#include <QByteArrayView>
#include <QSize>

// The pixel size a picture file announces in its first bytes, read without
// decoding it, so a picture too large to decode is refused before any decoder
// runs. A PNG of 30000×30000 pixels compresses to under 3 MB, well within the
// download limit, but decoding it (even scaled down, which reads every row)
// keeps a processor busy for over a minute.
//
// Read: PNG (IHDR), JPEG (the frame header, after any number of segments), GIF
// (the logical screen and its first image), BMP (the information header) and ICO/CUR (each entry,
// and the PNG header of an entry stored as PNG). In each of these formats the
// size comes before the first pixel, so a decoder cannot draw anything of a
// file whose size this reader has not seen.
namespace PictureHeader {

// 4096 × 4096: larger than any poster or backdrop a screen shows, even on 4K.
inline constexpr qint64 kMaxPixels = 4096ll * 4096;
// A file whose size is not announced within this many bytes is refused.
inline constexpr qsizetype kMaxHeaderBytes = 512 * 1024;

enum class Verdict {
    NeedMore, // a known format whose size lies beyond the bytes given so far
    Fits, // a known format, at most kMaxPixels
    TooLarge, // a known format, over kMaxPixels (or a dimension over 65535)
    Malformed, // a known format whose header no decoder would read
    Unknown // not one of the formats above: left to the decoder and its own limits
};

struct Result {
    Verdict verdict = Verdict::NeedMore;
    QSize size; // the largest size announced, when one was read
};

// What the first bytes of a file (`head`, possibly all of it) tell. Any input, any
// length; reads only inside `head`.
Result inspect(QByteArrayView head);

// Whether the verdict on `head`, given that no more bytes will come (`complete`)
// or that kMaxHeaderBytes have arrived, means the picture must not be decoded.
bool refuses(const Result &result, qsizetype headBytes, bool complete);

} // namespace PictureHeader
