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
    const qreal overlap = isHorizontal(d)
            ? qMin(from.bottom(), c.bottom()) - qMax(from.top(), c.top())
            : qMin(from.right(), c.right()) - qMax(from.left(), c.left());
    return overlap > kBeamEpsilon;
}

qreal majorGap(const QRectF &from, Direction d, const QRectF &c)
{
    qreal gap = 0;
    switch (d) {
    case Direction::Right: gap = c.left() - from.right(); break;
    case Direction::Left: gap = from.left() - c.right(); break;
    case Direction::Down: gap = c.top() - from.bottom(); break;
    case Direction::Up: gap = from.top() - c.bottom(); break;
    }
    return qMax<qreal>(0, gap);
}

qreal minorOffset(const QRectF &from, Direction d, const QRectF &c)
{
    return isHorizontal(d) ? qAbs(c.center().y() - from.center().y())
                           : qAbs(c.center().x() - from.center().x());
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
    case Qt::Key_Left: return Direction::Left;
    case Qt::Key_Right: return Direction::Right;
    case Qt::Key_Up: return Direction::Up;
    case Qt::Key_Down: return Direction::Down;
    default: return std::nullopt;
    }
}

int nextInDirection(const QRectF &from, Direction direction, const QList<QRectF> &candidates)
{
    int best = -1;
    bool bestInBeam = false;
    qreal bestScore = std::numeric_limits<qreal>::max();
    for (int i = 0; i < candidates.size(); ++i) {
        const QRectF &c = candidates.at(i);
        if (!liesBeyond(from, direction, c))
            continue;
        const bool beam = inBeam(from, direction, c);
        const qreal major = majorGap(from, direction, c);
        const qreal minor = minorOffset(from, direction, c);
        const qreal score = 13 * major * major + minor * minor;
        bool better;
        if (best < 0 || beam != bestInBeam)
            better = best < 0 || beam;
        else if (!qFuzzyCompare(score + 1, bestScore + 1))
            better = score < bestScore;
        else
            better = comesFirst(c, candidates.at(best));
        if (better) {
            best = i;
            bestInBeam = beam;
            bestScore = score;
        }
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
