#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The catalogue site the app talks to, for the views: the about page shows it
// so a user can see which site was chosen (command line, environment,
// preferences or the build default).
class CatalogueAddress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Chosen once at start-up, before the first view exists.
    Q_PROPERTY(QString inUse READ inUse CONSTANT)

public:
    explicit CatalogueAddress(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The base address without a password, should the URL carry one.
    static QString inUse();
};
