#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

// Choosing the next tile for an arrow key, as plain geometry so it can be
// tested without a window. All rectangles are in one coordinate system
// (the scene's) and are the tiles' layout rectangles, without focus growth.
namespace spatial {

enum class Direction { Left, Right, Up, Down };

// The direction an arrow key asks for; nothing for any other key.
std::optional<Direction> directionForKey(int key);

// Index into `candidates` of the tile the focus moves to from `from`, or -1.
// A candidate lies beyond `from`'s edge in the direction (a few pixels of
// overlap allowed). A candidate that overlaps `from` across the direction (in
// its beam) beats one that does not, sideways always, up and down only while
// the other is not wholly closer (its far edge nearer than the beam one's near
// edge), as Android's FocusFinder decides. Otherwise the smallest
// 13·major² + minor² wins, major being the edge-to-edge gap along the
// direction and minor the distance between the centres across it; ties go to
// the top-most, then the left-most tile.
int nextInDirection(const QRectF &from, Direction direction, const QList<QRectF> &candidates);

// Index of the tile nearest to `corner` (the scope's top-left corner) by the
// tile's own top-left corner, or -1 when there is none. Used when nothing is
// focused yet.
int nearestTo(const QPointF &corner, const QList<QRectF> &candidates);

// How far `rect` lies outside [viewStart, viewStart + viewLength) along one
// axis: the smallest shift of the view that shows it whole, or shows its start
// when it is longer than the view.
qreal scrollDeltaToShow(qreal rectStart, qreal rectLength, qreal viewStart, qreal viewLength);

} // namespace spatial
