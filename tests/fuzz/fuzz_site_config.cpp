// The config answer and the filter options read from it, on any bytes: however
// long the lists, at most SiteConfig::kMaxOptions choices a row, texts cut.
#include "common/api.h"
#include "common/site_config.h"
#include "common/text_limits.h"
#include "fuzz_support.h"

namespace {

// The checks are bounds, not equalities: SiteConfig::options() may drop or cut entries, so a
// hostile list must come out short, not complete. A label may not be empty, since a choice without
// text could not be shown; an empty value is allowed.
void checkOptions(const QJsonArray &entries, SiteConfig::Form form)
{
    const QVector<SiteConfig::Option> options = SiteConfig::options(entries, form);
    FUZZ_CHECK(options.size() <= SiteConfig::kMaxOptions);
    for (const SiteConfig::Option &option : options) {
        FUZZ_CHECK(!option.label.isEmpty());
        FUZZ_CHECK(option.label.size() <= TextLimits::kName);
        FUZZ_CHECK(option.value.size() <= TextLimits::kShortText);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView body = inputView(data, size);
    const QJsonObject envelope = Api::envelopeFrom(body);
    const SiteConfig::Config config = SiteConfig::fromEnvelope(envelope);
    const QJsonValue payload = envelope.value(QStringLiteral("data"));
    // The check runs both ways: {} or {"data":null} must give no type error, while {"data":[1]} or
    // {"data":"x"} must give one.
    FUZZ_CHECK(config.typeError.isEmpty() == (payload.isUndefined() || payload.isNull() || payload.isObject()));
    if (!config.typeError.isEmpty())
        FUZZ_CHECK(!config.areas && config.site.isEmpty());
    // The list of areas is optional, so it is tested before it is dereferenced; a list that is
    // present may still be empty.
    if (config.areas) {
        FUZZ_CHECK(config.areas->size() <= SiteConfig::kMaxOptions);
        for (const QJsonValue &area : *config.areas)
            FUZZ_CHECK(area.isString() && area.toString().size() <= TextLimits::kName);
        checkOptions(*config.areas, SiteConfig::Form::Text);
    }
    for (auto it = config.site.begin(); it != config.site.end(); ++it) {
        FUZZ_CHECK(it.key() == QLatin1String("name") || it.key() == QLatin1String("version")
                   || it.key() == QLatin1String("site"));
        // toString() gives an empty string for a number or a boolean, so the length limit below
        // bears on texts alone.
        FUZZ_CHECK(it.value().isString() || it.value().isDouble() || it.value().isBool());
        FUZZ_CHECK(it.value().toString().size() <= TextLimits::kUrl);
    }
    // Any list in the answer read as each form of filter row.
    const QJsonObject fields = payload.toObject();
    // When the payload is not an object, toObject() gives an empty one and this loop does not run.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!it.value().isArray())
            continue;
        for (const auto form : {SiteConfig::Form::Text, SiteConfig::Form::NameValue, SiteConfig::Form::Category})
            checkOptions(it.value().toArray(), form);
    }
    return 0;
}
