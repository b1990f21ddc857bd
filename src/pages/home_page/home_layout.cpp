/*
 * Sizes the category grid's tiles: 1000 px gives 5 columns of (1000 − 80) ÷ 5 = 184 px.
 */
#include "home_layout.h"

#include <QtMath>

int HomeLayout::gridColumns(qreal width)
{
    return qMax(1, qCeil(width / (kMaxTileWidth + kColumnSpacing)));
}

qreal HomeLayout::gridTileWidth(qreal width)
{
    const int columns = gridColumns(width);
    return qMax<qreal>(0, (width - kColumnSpacing * (columns - 1)) / columns);
}
