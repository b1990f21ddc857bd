#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

// Delegates of views and repeaters have no QObject parent to find them by:
// these search the visual item tree instead.

inline QQuickItem *findItem(QQuickItem *under, const QString &name)
{
    for (QQuickItem *child : under->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

inline void findItems(QQuickItem *under, const QString &prefix, QList<QQuickItem *> &out)
{
    for (QQuickItem *child : under->childItems()) {
        if (child->objectName().startsWith(prefix))
            out.append(child);
        findItems(child, prefix, out);
    }
}

// Every item of exactly this name, in tree order.
inline QList<QQuickItem *> itemsNamed(QQuickItem *under, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : under->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        found += itemsNamed(child, name);
    }
    return found;
}
