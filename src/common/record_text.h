#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// How the views turn server values into the texts they show. A value that is
// missing or null shows the field's fallback; numbers and booleans show their
// text form; an empty text shows as it is.
class RecordText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit RecordText(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // record[key] as text, or fallback when it is missing.
    Q_INVOKABLE static QString field(const QVariantMap &record, const QString &key,
                                     const QString &fallback = QString());
    // The synopsis with every HTML tag removed and character references decoded,
    // or fallback when it is missing.
    Q_INVOKABLE static QString synopsis(const QVariantMap &record, const QString &fallback);
    // "A,B,C" shown as "A / B / C" (the ASCII comma only).
    Q_INVOKABLE static QString actors(const QVariantMap &record, const QString &fallback = QString());
    // Year, region and remarks joined by " | "; missing parts are empty.
    Q_INVOKABLE static QString facts(const QVariantMap &record);
};
