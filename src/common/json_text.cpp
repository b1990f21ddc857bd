#include "json_text.h"

#include <QRegularExpression>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QTextDocumentFragment>
#include <charconv>
#include <cmath>

namespace JsonText {

namespace {

// A number as JavaScript's Number#toString prints it: the shortest digits that
// read back as the same double, in plain notation from 1e-6 up to below 1e21
// and in exponent notation outside it (8.1, 2, 0.000001, 1e-7, 1e+21; -0 is "0").
QString numberText(double number)
{
    if (std::isnan(number))
        return QStringLiteral("NaN");
    if (std::isinf(number))
        return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (number == 0)
        return QStringLiteral("0");

    // Shortest round-trip digits in scientific form, e.g. "-8.1e+00".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    const std::string_view scientific(buffer, size_t(result.ptr - buffer));
    const size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.')
            digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);

    // The decimal point sits after `point` digits: value = 0.digits × 10^point.
    const int k = int(digits.size());
    const int point = exponent + 1;
    std::string text = negative ? "-" : "";
    if (k <= point && point <= 21) {
        text += digits;
        text.append(size_t(point - k), '0');
    } else if (0 < point && point <= 21) {
        text += digits.substr(0, size_t(point));
        text += '.';
        text += digits.substr(size_t(point));
    } else if (-6 < point && point <= 0) {
        text += "0.";
        text.append(size_t(-point), '0');
        text += digits;
    } else {
        text += digits[0];
        if (k > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += 'e';
        text += point - 1 < 0 ? '-' : '+';
        text += std::to_string(std::abs(point - 1));
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

bool isPresent(const QJsonValue &value)
{
    return value.isString() || value.isDouble() || value.isBool();
}

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

QString field(const QJsonObject &record, const QString &key, const QString &fallback)
{
    const QJsonValue value = record.value(key);
    return isPresent(value) ? textForm(value) : fallback;
}

bool isPresent(const QVariant &value)
{
    return isPresent(QJsonValue::fromVariant(value));
}

QString textForm(const QVariant &value)
{
    return textForm(QJsonValue::fromVariant(value));
}

qint64 toInteger(const QJsonValue &value, bool *ok)
{
    return textForm(value).toLongLong(ok, 10);
}

QString stripTags(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString result = text;
    return result.remove(tag);
}

QString decodeEntities(const QString &text)
{
    if (!text.contains(QLatin1Char('&')) || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return text;
    // Each reference is handed to Qt's HTML reader on its own, so the text around
    // it (spaces, line breaks, a stray '<' or '&') stays exactly as it was.
    static const QRegularExpression reference(
        QStringLiteral("&(?:#([0-9]{1,8})|#[xX]([0-9A-Fa-f]{1,8})|[A-Za-z][A-Za-z0-9]{1,31});?"));
    thread_local QHash<QString, QString> decoded;
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString source = match.captured(0);
        auto known = decoded.constFind(source);
        if (known == decoded.cend()) {
            QString character;
            bool numeric = false;
            uint codePoint = 0;
            if (match.hasCaptured(1)) {
                numeric = true;
                codePoint = match.captured(1).toUInt();
            } else if (match.hasCaptured(2)) {
                numeric = true;
                codePoint = match.captured(2).toUInt(nullptr, 16);
            }
            if (numeric && (codePoint == 0 || QChar::isSurrogate(codePoint) || codePoint > QChar::LastValidCodePoint)) {
                // What a browser shows for a reference to no character.
                character = QString(QChar::ReplacementCharacter);
            } else {
                // toPlainText: a non-breaking space becomes an ordinary one, so lines can wrap.
                character = QTextDocumentFragment::fromHtml(source).toPlainText();
                if (character.isEmpty())
                    character = source;
            }
            if (decoded.size() > 512)
                decoded.clear();
            known = decoded.insert(source, character);
        }
        result += QStringView(text).mid(done, match.capturedStart(0) - done);
        result += *known;
        done = match.capturedEnd(0);
    }
    result += QStringView(text).mid(done);
    return result;
}

QString synopsisText(const QString &raw)
{
    return decodeEntities(stripTags(raw));
}

} // namespace JsonText
