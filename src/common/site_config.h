#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>
#include <optional>

// Reading the `config` answer and the filter options the home screen offers,
// bounded as the categories are: however long a list the server sends, at most
// kMaxOptions entries of it are read, and every text is cut, so a filter row
// never holds more than kMaxOptions + 1 choices ("全部" first).
namespace SiteConfig {

inline constexpr int kMaxOptions = 100;

// What one `config` answer sets; what it does not give stays as it was.
struct Config {
    // name, version and site as given: a text cut (name and version to
    // TextLimits::kName, the site to TextLimits::kUrl), a number or truth value
    // as it is, an array or object as the empty text.
    QJsonObject site;
    // The `area` list (an array, or a text of comma-separated names): at most
    // kMaxOptions texts, cut to TextLimits::kName; std::nullopt when not given.
    std::optional<QJsonArray> areas;
    // Set when `data` is present but is not an object.
    QString typeError;
};

// Reads `data` of a config envelope. A list that was cut is logged in one line.
Config fromEnvelope(const QJsonObject &envelope);

// One choice of a filter row.
struct Option {
    QString label;
    QString value;
    bool operator==(const Option &) const = default;
};

enum class Form {
    Text, // a plain text: label and value
    NameValue, // {name, value}
    Category, // a category record: type_name, type_id
};

// The choices of a filter row from its list: entries whose label is empty are
// skipped, at most kMaxOptions are taken; label cut to TextLimits::kName and
// value to TextLimits::kShortText. An entry that is not of the form reads as text.
QVector<Option> options(const QJsonArray &entries, Form form);

} // namespace SiteConfig
