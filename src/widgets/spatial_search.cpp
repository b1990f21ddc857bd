#include "spatial_search.h"

#include <QtMath>
#include <Qt>
#include <limits>

namespace spatial {

namespace {

// Neighbours may overlap by this much (rounding, borders drawn outside) and
// still count as lying beyond the edge.
constexpr qreal kEdgeTolerance = 4.0;
// Overlap across the direction below this is a shared edge, not a beam.
constexpr qreal kBeamEpsilon = 0.5;

bool isHorizontal(Direction d)
{
    return d == Direction::Left || d == Direction::Right;
}

bool liesBeyond(const QRectF &from, Direction d, const QRectF &c)
{
    switch (d) {
    case Direction::Right:
        return c.left() >= from.right() - kEdgeTolerance && c.center().x() > from.center().x();
    case Direction::Left:
        return c.right() <= from.left() + kEdgeTolerance && c.center().x() < from.center().x();
    case Direction::Down:
        return c.top() >= from.bottom() - kEdgeTolerance && c.center().y() > from.center().y();
    case Direction::Up:
        return c.bottom() <= from.top() + kEdgeTolerance && c.center().y() < from.center().y();
    }
    return false;
}

bool inBeam(const QRectF &from, Direction d, const QRectF &c)
{
    const qreal overlap = isHorizontal(d) ? qMin(from.bottom(), c.bottom()) - qMax(from.top(), c.top())
                                          : qMin(from.right(), c.right()) - qMax(from.left(), c.left());
    return overlap > kBeamEpsilon;
}

qreal majorGap(const QRectF &from, Direction d, const QRectF &c)
{
    qreal gap = 0;
    switch (d) {
    case Direction::Right:
        gap = c.left() - from.right();
        break;
    case Direction::Left:
        gap = from.left() - c.right();
        break;
    case Direction::Down:
        gap = c.top() - from.bottom();
        break;
    case Direction::Up:
        gap = from.top() - c.bottom();
        break;
    }
    return qMax<qreal>(0, gap);
}

qreal minorOffset(const QRectF &from, Direction d, const QRectF &c)
{
    return isHorizontal(d) ? qAbs(c.center().y() - from.center().y()) : qAbs(c.center().x() - from.center().x());
}

// Top-most, then left-most: a fixed order so equal scores never depend on
// the order the tiles were found in.
bool comesFirst(const QRectF &a, const QRectF &b)
{
    if (!qFuzzyCompare(a.top() + 1, b.top() + 1))
        return a.top() < b.top();
    return a.left() < b.left();
}

} // namespace

std::optional<Direction> directionForKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return Direction::Left;
    case Qt::Key_Right:
        return Direction::Right;
    case Qt::Key_Up:
        return Direction::Up;
    case Qt::Key_Down:
        return Direction::Down;
    default:
        return std::nullopt;
    }
}

namespace {

// Whether `c` lies wholly on the far side of `from`'s leading edge.
bool isToDirectionOf(const QRectF &from, Direction d, const QRectF &c)
{
    switch (d) {
    case Direction::Right:
        return from.right() <= c.left() + kEdgeTolerance;
    case Direction::Left:
        return from.left() >= c.right() - kEdgeTolerance;
    case Direction::Down:
        return from.bottom() <= c.top() + kEdgeTolerance;
    case Direction::Up:
        return from.top() >= c.bottom() - kEdgeTolerance;
    }
    return false;
}

// Distance along the direction from `from`'s leading edge to `c`'s far edge.
qreal majorGapToFarEdge(const QRectF &from, Direction d, const QRectF &c)
{
    qreal gap = 0;
    switch (d) {
    case Direction::Right:
        gap = c.right() - from.right();
        break;
    case Direction::Left:
        gap = from.left() - c.left();
        break;
    case Direction::Down:
        gap = c.bottom() - from.bottom();
        break;
    case Direction::Up:
        gap = from.top() - c.top();
        break;
    }
    return qMax<qreal>(1, gap);
}

// Whether `a`, in the beam, beats `b`, outside it. Sideways, the beam always
// wins. Up and down, it wins unless `b` lies wholly closer: `b`'s far edge
// nearer than `a`'s near edge (so Down from a chip reaches the next row of
// chips even when only the grid below is in the beam).
bool beamBeats(const QRectF &from, Direction d, const QRectF &a, const QRectF &b)
{
    const bool aInBeam = inBeam(from, d, a);
    const bool bInBeam = inBeam(from, d, b);
    if (bInBeam || !aInBeam)
        return false;
    if (!isToDirectionOf(from, d, b))
        return true;
    if (isHorizontal(d))
        return true;
    return majorGap(from, d, a) < majorGapToFarEdge(from, d, b);
}

qreal weightedDistance(const QRectF &from, Direction d, const QRectF &c)
{
    const qreal major = majorGap(from, d, c);
    const qreal minor = minorOffset(from, d, c);
    return 13 * major * major + minor * minor;
}

bool isBetter(const QRectF &from, Direction d, const QRectF &a, const QRectF &b)
{
    if (beamBeats(from, d, a, b))
        return true;
    if (beamBeats(from, d, b, a))
        return false;
    const qreal scoreA = weightedDistance(from, d, a);
    const qreal scoreB = weightedDistance(from, d, b);
    if (!qFuzzyCompare(scoreA + 1, scoreB + 1))
        return scoreA < scoreB;
    return comesFirst(a, b);
}

} // namespace

int nextInDirection(const QRectF &from, Direction direction, const QList<QRectF> &candidates)
{
    int best = -1;
    for (int i = 0; i < candidates.size(); ++i) {
        const QRectF &c = candidates.at(i);
        if (!liesBeyond(from, direction, c))
            continue;
        if (best < 0 || isBetter(from, direction, c, candidates.at(best)))
            best = i;
    }
    return best;
}

int nearestTo(const QPointF &corner, const QList<QRectF> &candidates)
{
    int best = -1;
    qreal bestDistance = std::numeric_limits<qreal>::max();
    for (int i = 0; i < candidates.size(); ++i) {
        const QPointF offset = candidates.at(i).topLeft() - corner;
        const qreal distance = QPointF::dotProduct(offset, offset);
        const bool tie = best >= 0 && qFuzzyCompare(distance + 1, bestDistance + 1);
        if (best < 0 || (tie ? comesFirst(candidates.at(i), candidates.at(best)) : distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

qreal scrollDeltaToShow(qreal rectStart, qreal rectLength, qreal viewStart, qreal viewLength)
{
    const qreal rectEnd = rectStart + rectLength;
    const qreal viewEnd = viewStart + viewLength;
    if (rectStart < viewStart || rectLength > viewLength)
        return rectStart - viewStart;
    if (rectEnd > viewEnd)
        return rectEnd - viewEnd;
    return 0;
}

} // namespace spatial
