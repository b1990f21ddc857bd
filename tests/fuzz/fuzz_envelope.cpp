// The decoding of a catalogue answer: envelope, categories (both forms) and the
// detail record, on any bytes.
#include "common/api.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView body = inputView(data, size);
    QString decodeError;
    const QJsonObject envelope = Api::envelopeFrom(body, &decodeError);
    FUZZ_CHECK(decodeError.isNull() || envelope.isEmpty());
    const QJsonArray categories = Api::categoriesFrom(envelope, body);
    FUZZ_CHECK(categories.size() <= Api::kMaxCategories);
    for (const QJsonValue &category : categories)
        FUZZ_CHECK(category.isObject());
    QString typeError;
    const QJsonObject record = Api::detailFrom(envelope, &typeError);
    FUZZ_CHECK(typeError.isEmpty() || record.isEmpty());
    return 0;
}
