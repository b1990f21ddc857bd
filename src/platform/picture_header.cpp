#include "picture_header.h"

#include <algorithm>

namespace PictureHeader {

namespace {

using Bytes = QByteArrayView;

quint32 be16(Bytes b, qsizetype at)
{
    return (quint32(uchar(b[at])) << 8) | uchar(b[at + 1]);
}
quint32 le16(Bytes b, qsizetype at)
{
    return (quint32(uchar(b[at + 1])) << 8) | uchar(b[at]);
}
quint32 be32(Bytes b, qsizetype at)
{
    return (be16(b, at) << 16) | be16(b, at + 2);
}
quint32 le32(Bytes b, qsizetype at)
{
    return (le16(b, at + 2) << 16) | le16(b, at);
}

Result needMore()
{
    return {Verdict::NeedMore, {}};
}
Result malformed()
{
    return {Verdict::Malformed, {}};
}

// The verdict on an announced size. Dimensions are kept as 64-bit numbers up to
// here: a BMP may announce 2^31 pixels a side.
Result sized(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return malformed();
    const QSize size(int(std::min<qint64>(width, 1 << 30)), int(std::min<qint64>(height, 1 << 30)));
    if (width > 65535 || height > 65535 || width * height > kMaxPixels)
        return {Verdict::TooLarge, size};
    return {Verdict::Fits, size};
}

// Whether `head` begins with `signature`, or is a beginning of it (then more is needed).
enum class Match { No, Partial, Yes };
Match matches(Bytes head, Bytes signature)
{
    const qsizetype n = std::min(head.size(), signature.size());
    if (head.first(n) != signature.first(n))
        return Match::No;
    return n == signature.size() ? Match::Yes : Match::Partial;
}

constexpr char kPng[] = "\x89PNG\r\n\x1a\n";

Result png(Bytes head, qsizetype at = 0)
{
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    if (head.size() < at + 24)
        return needMore();
    if (head.sliced(at + 12, 4) != Bytes("IHDR"))
        return malformed();
    return sized(be32(head, at + 16), be32(head, at + 20));
}

bool isFrameHeader(uchar marker)
{
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

Result jpeg(Bytes head)
{
    // Markers after the start of image, as a decoder reads them: bytes other than
    // 0xFF before a marker are skipped, as are fill bytes; segments are skipped by
    // their length until the frame header, which gives the size.
    qsizetype at = 2;
    for (;;) {
        while (at < head.size() && uchar(head[at]) != 0xFF)
            ++at;
        while (at < head.size() && uchar(head[at]) == 0xFF)
            ++at;
        if (at >= head.size())
            return needMore();
        const uchar marker = uchar(head[at++]);
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // a stray stuffed byte, TEM, or a restart marker: nothing follows them
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return malformed(); // another start, the end, or pixels before any frame header
        if (head.size() < at + 2)
            return needMore();
        const quint32 length = be16(head, at);
        if (length < 2)
            return malformed();
        if (isFrameHeader(marker)) {
            if (length < 8)
                return malformed();
            if (head.size() < at + 8)
                return needMore();
            // length, precision, height, width, components: a decoder refuses a
            // frame header whose length does not fit its components and goes on
            // to look for another, so such a header announces nothing.
            if (length != 8 + 3 * quint32(uchar(head[at + 7])))
                return malformed();
            return sized(be16(head, at + 5), be16(head, at + 3));
        }
        at += length;
    }
}

// The logical screen, then the first image's descriptor after the colour table and
// any extensions. A decoder may size the picture by that image instead of the
// screen (Qt does when the screen is far larger than the image, or announces 0), and
// grows it to hold an image placed outside the screen; so on each axis the larger
// of the two is what a decoder may allocate.
Result gif(Bytes head)
{
    if (head.size() < 13)
        return needMore();
    const qint64 screenWidth = le16(head, 6), screenHeight = le16(head, 8);
    const uchar screenFlags = uchar(head[10]);
    qsizetype at = 13;
    if (screenFlags & 0x80)
        at += 3 * (qsizetype(2) << (screenFlags & 7)); // the global colour table
    for (;;) {
        if (head.size() <= at)
            return needMore();
        const uchar block = uchar(head[at]);
        if (block == 0x21) { // an extension: its label, then sub-blocks up to one of length 0
            at += 2;
            for (;;) {
                if (head.size() <= at)
                    return needMore();
                const uchar length = uchar(head[at]);
                at += 1 + length;
                if (length == 0)
                    break;
            }
            continue;
        }
        if (block != 0x2C)
            return malformed(); // the end, or no block at all, before any image
        if (head.size() < at + 9)
            return needMore();
        const qint64 left = le16(head, at + 1), top = le16(head, at + 3);
        const qint64 width = le16(head, at + 5), height = le16(head, at + 7);
        if (width == 0 || height == 0)
            return malformed();
        return sized(std::max(screenWidth, left + width), std::max(screenHeight, top + height));
    }
}

// The information header of a device-independent bitmap at `at`: in a BMP after
// its 14-byte file header, in an icon entry on its own (with the height doubled
// for the mask).
Result bitmapInfo(Bytes head, qsizetype at, bool inIcon)
{
    if (head.size() < at + 4)
        return needMore();
    const quint32 headerSize = le32(head, at);
    if (headerSize == 12) {
        if (head.size() < at + 8)
            return needMore();
        const qint64 height = le16(head, at + 6);
        return sized(le16(head, at + 4), inIcon ? height / 2 : height);
    }
    if (headerSize < 40)
        return malformed();
    if (head.size() < at + 12)
        return needMore();
    // Signed: a negative height is a picture stored top row first.
    const qint64 width = qint32(le32(head, at + 4));
    const qint64 height = std::abs(qint64(qint32(le32(head, at + 8))));
    return sized(std::abs(width), inIcon ? height / 2 : height);
}

Result icon(Bytes head)
{
    if (head.size() < 6)
        return needMore();
    const quint32 count = le16(head, 4);
    if (count == 0)
        return malformed();
    // Entry by entry in order, so a verdict reached on the first bytes of a file
    // is the one the whole file gets.
    // Starts empty, not invalid: a 1×1 picture (area 1) must still replace it.
    Result largest{Verdict::Fits, QSize(0, 0)};
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype entry = 6 + qsizetype(i) * 16;
        if (head.size() < entry + 16)
            return needMore();
        const qsizetype offset = le32(head, entry + 12);
        if (offset < 6 + qsizetype(count) * 16)
            return malformed(); // pictures come after the directory
        Result image;
        switch (matches(head.sliced(std::min(offset, head.size())), Bytes(kPng, 8))) {
        case Match::Yes:
            image = png(head, offset);
            break;
        case Match::Partial:
            image = needMore();
            break;
        case Match::No:
            image = bitmapInfo(head, offset, true);
            break;
        }
        if (image.verdict != Verdict::Fits)
            return image;
        if (qint64(image.size.width()) * image.size.height() > qint64(largest.size.width()) * largest.size.height())
            largest.size = image.size;
    }
    return largest;
}

} // namespace

Result inspect(QByteArrayView head)
{
    if (head.isEmpty())
        return needMore();
    struct Format {
        Bytes signature;
        Result (*read)(Bytes);
    };
    const Format formats[] = {
        {Bytes(kPng, 8), [](Bytes h) { return png(h); }},
        {Bytes("\xFF\xD8", 2), jpeg}, // a decoder skips what is not a marker after these
        {Bytes("GIF87a"), gif},
        {Bytes("GIF89a"), gif},
        {Bytes("BM"), [](Bytes h) { return bitmapInfo(h, 14, false); }},
        {Bytes("\0\0\1\0", 4), icon},
        {Bytes("\0\0\2\0", 4), icon},
    };
    bool partial = false;
    for (const Format &format : formats) {
        switch (matches(head, format.signature)) {
        case Match::Yes:
            return format.read(head);
        case Match::Partial:
            partial = true;
            break;
        case Match::No:
            break;
        }
    }
    return partial ? needMore() : Result{Verdict::Unknown, {}};
}

bool refuses(const Result &result, qsizetype headBytes, bool complete)
{
    switch (result.verdict) {
    case Verdict::TooLarge:
    case Verdict::Malformed:
        return true;
    case Verdict::NeedMore:
        return complete || headBytes >= kMaxHeaderBytes;
    case Verdict::Fits:
    case Verdict::Unknown:
        return false;
    }
    return true;
}

} // namespace PictureHeader
