#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The category grid's geometry: as many columns as tiles of at most 220 px fit
// with 20 px between them, so a tile can come out a little wider than 220 px.
class HomeLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qreal kMaxTileWidth = 220;
    static constexpr qreal kColumnSpacing = 20;

    explicit HomeLayout(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Columns for a grid `width` px wide inside its margins: ⌈width ÷ 240⌉, at least 1.
    Q_INVOKABLE static int gridColumns(qreal width);
    // One tile's width: the width left after the gaps, shared by the columns.
    Q_INVOKABLE static qreal gridTileWidth(qreal width);
};
