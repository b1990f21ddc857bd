#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

// One title of the catalogue as the screens show it, read once from its
// record. Texts are cut to the lengths in text_limits.h. A text the record
// does not have (missing or null) reads as undefined in QML, so a view picks
// its own fallback with `??`, as does any other value that is not text; an
// empty text stays empty, and so does a name that is an array or an object. The record itself is
// kept for what no screen shows (the player's sources, the stored history).
class Title {
    Q_GADGET
    Q_PROPERTY(QString titleId READ titleId CONSTANT)
    Q_PROPERTY(bool hasId READ hasId CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty CONSTANT)
    Q_PROPERTY(QVariant name READ name CONSTANT)
    Q_PROPERTY(QVariant pic READ pic CONSTANT)
    Q_PROPERTY(QVariant remarks READ remarks CONSTANT)
    Q_PROPERTY(QVariant year READ year CONSTANT)
    Q_PROPERTY(QVariant area READ area CONSTANT)
    Q_PROPERTY(QVariant typeName READ typeName CONSTANT)
    Q_PROPERTY(QVariant score READ score CONSTANT)
    Q_PROPERTY(QVariant director READ director CONSTANT)
    // "A,B,C" as "A / B / C" (the ASCII comma only).
    Q_PROPERTY(QVariant actors READ actors CONSTANT)
    // Without its HTML tags.
    Q_PROPERTY(QVariant synopsis READ synopsis CONSTANT)
    // Year, region and remarks joined by " | "; missing parts are empty.
    Q_PROPERTY(QString facts READ facts CONSTANT)

public:
    enum class Field { Name, Pic, Remarks, Year, Area, TypeName, Score, Director, Actors, Synopsis, Count };

    Title() = default;
    static Title fromRecord(const QJsonObject &record);

    QString titleId() const { return m_titleId; }
    bool hasId() const { return m_hasId; }
    bool isEmpty() const { return m_record.isEmpty(); }
    const QJsonObject &record() const { return m_record; }

    // The field's text, or std::nullopt when the record has none.
    const std::optional<QString> &text(Field field) const { return m_texts[size_t(field)]; }
    // The field's text, or fallback when the record has none.
    QString textOr(Field field, const QString &fallback = {}) const { return text(field).value_or(fallback); }

    QVariant name() const { return value(Field::Name); }
    QVariant pic() const { return value(Field::Pic); }
    QVariant remarks() const { return value(Field::Remarks); }
    QVariant year() const { return value(Field::Year); }
    QVariant area() const { return value(Field::Area); }
    QVariant typeName() const { return value(Field::TypeName); }
    QVariant score() const { return value(Field::Score); }
    QVariant director() const { return value(Field::Director); }
    QVariant actors() const { return value(Field::Actors); }
    QVariant synopsis() const { return value(Field::Synopsis); }
    QString facts() const;

    bool operator==(const Title &other) const { return m_record == other.m_record; }

private:
    QVariant value(Field field) const;

    QJsonObject m_record;
    QString m_titleId;
    bool m_hasId = false;
    std::array<std::optional<QString>, size_t(Field::Count)> m_texts;
};

Q_DECLARE_METATYPE(Title)
