// The picture header reader on any bytes, as a download reads them: it never
// reads past what it is given, a verdict once reached does not change as more
// bytes come, the sizes it gives keep to its limits, and a picture it lets
// through is never one that Qt's own reader finds larger than the pixel limit.
#include "fuzz_support.h"
#include "platform/picture_header.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

namespace {

using PictureHeader::Verdict;

bool sameResult(const PictureHeader::Result &a, const PictureHeader::Result &b)
{
    return a.verdict == b.verdict && a.size == b.size;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt finds its picture format plugins (JPEG, GIF) through the application.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input = inputView(data, size);
    // A copy of exactly the input's bytes, so a read past its end is caught.
    const QByteArray whole = input.toByteArray();
    const PictureHeader::Result result = PictureHeader::inspect(whole);

    switch (result.verdict) {
    case Verdict::Fits:
        FUZZ_CHECK(result.size.width() > 0 && result.size.height() > 0);
        FUZZ_CHECK(qint64(result.size.width()) * result.size.height() <= PictureHeader::kMaxPixels);
        break;
    case Verdict::TooLarge:
        FUZZ_CHECK(result.size.width() > 0 && result.size.height() > 0);
        FUZZ_CHECK(qint64(result.size.width()) * result.size.height() > PictureHeader::kMaxPixels
                   || result.size.width() > 65535 || result.size.height() > 65535);
        break;
    case Verdict::NeedMore:
    case Verdict::Malformed:
    case Verdict::Unknown:
        FUZZ_CHECK(result.size.isEmpty() || !result.size.isValid());
        break;
    }
    FUZZ_CHECK(PictureHeader::refuses(result, whole.size(), true)
               == (result.verdict != Verdict::Fits && result.verdict != Verdict::Unknown));

    // Every beginning of the input: either more is needed, or the verdict is final.
    const qsizetype step = std::max<qsizetype>(1, whole.size() / 64);
    for (qsizetype length = 0; length < whole.size(); length += step) {
        const QByteArray head = whole.left(length);
        const PictureHeader::Result early = PictureHeader::inspect(head);
        if (early.verdict != Verdict::NeedMore)
            FUZZ_CHECK(sameResult(early, result));
    }

    // What Qt's reader makes of it, choosing the format by the content as the app's
    // decoders do: a picture let through is within the limit for it too. (Forced to
    // a format the content does not begin with, Qt's GIF reader reads any bytes as
    // a GIF; no decoder of the app reads a picture that way.)
    if (result.verdict == Verdict::Fits) {
        QByteArray copy = whole;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (reader.canRead()) {
            const QSize qtSize = reader.size();
            if (qtSize.isValid())
                FUZZ_CHECK(qint64(qtSize.width()) * qtSize.height() <= PictureHeader::kMaxPixels);
        }
    }
    return 0;
}
