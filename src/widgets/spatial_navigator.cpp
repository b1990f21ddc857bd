#include "spatial_navigator.h"

#include <QMetaObject>
#include <QQuickWindow>
#include <algorithm>
#include <limits>

namespace {

using spatial::Direction;

bool isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

// The layout rectangle in the scene: the tile's focus growth is a transform
// inside it, so it never shifts the geometry the navigation works on.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool isFlickable(const QQuickItem *item)
{
    return item->inherits("QQuickFlickable");
}

// A list or grid that keeps its own key navigation eats the arrows before
// they reach the navigator; say so once, where the developer will see it.
void warnIfViewTakesArrows(QQuickItem *view)
{
    static const char *const warned = "_spatialNavigatorWarned";
    if (!view->property("keyNavigationEnabled").toBool() || view->property(warned).toBool())
        return;
    view->setProperty(warned, true);
    qWarning("SpatialNavigator: %s \"%s\" handles the arrow keys itself; "
             "set keyNavigationEnabled: false on it",
             view->metaObject()->className(), qPrintable(view->objectName()));
}

void collectTiles(QQuickItem *item, QList<QQuickItem *> &out)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        // Effective visibility and enablement: a hidden or disabled parent
        // takes its whole subtree out. Transparent items stay candidates.
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (SpatialNavigator::isTile(child)) {
            out.append(child);
            continue;
        }
        if (isFlickable(child))
            warnIfViewTakesArrows(child);
        collectTiles(child, out);
    }
}

// One scrolling axis of a Flickable, read through its properties so that any
// Flickable (ListView, GridView, ...) works without private headers.
struct Axis {
    const char *position;
    const char *origin;
    const char *contentSize;
    const char *marginBefore;
    const char *marginAfter;
    int flickBit; // Flickable.HorizontalFlick or Flickable.VerticalFlick
    bool horizontal;
};
constexpr Axis kHorizontal{"contentX", "originX", "contentWidth", "leftMargin", "rightMargin", 0x1, true};
constexpr Axis kVertical{"contentY", "originY", "contentHeight", "topMargin", "bottomMargin", 0x2, false};

qreal realProperty(const QQuickItem *item, const char *name)
{
    return item->property(name).toReal();
}

struct Range {
    qreal min = 0;
    qreal max = 0;
    bool scrollable = false;
};

Range rangeOf(const QQuickItem *flickable, const Axis &axis)
{
    const qreal view = axis.horizontal ? flickable->width() : flickable->height();
    const qreal origin = realProperty(flickable, axis.origin);
    qreal content = realProperty(flickable, axis.contentSize);
    if (content < 0)
        content = view;
    Range range;
    range.min = origin - realProperty(flickable, axis.marginBefore);
    range.max = qMax(range.min, origin + content + realProperty(flickable, axis.marginAfter) - view);
    const int direction = flickable->property("flickableDirection").toInt();
    const bool allowed = (direction & 0x3) == 0 || (direction & axis.flickBit);
    range.scrollable = allowed && range.max > range.min;
    return range;
}

void forceLayout(QQuickItem *flickable)
{
    // Lists and grids create the delegates that scrolled into reach at once.
    if (flickable->metaObject()->indexOfMethod("forceLayout()") >= 0)
        QMetaObject::invokeMethod(flickable, "forceLayout");
}

// Scrolls `flickable` just enough to show `rect` (in `item`'s coordinates).
bool scrollToShow(QQuickItem *flickable, const QQuickItem *item, const QRectF &rect)
{
    const QRectF inView = flickable->mapRectFromItem(item, rect);
    bool moved = false;
    for (const Axis *axis : {&kHorizontal, &kVertical}) {
        const Range range = rangeOf(flickable, *axis);
        if (!range.scrollable)
            continue;
        const qreal delta = axis->horizontal
                                ? spatial::scrollDeltaToShow(inView.left(), inView.width(), 0, flickable->width())
                                : spatial::scrollDeltaToShow(inView.top(), inView.height(), 0, flickable->height());
        if (qFuzzyIsNull(delta))
            continue;
        const qreal position = realProperty(flickable, axis->position);
        const qreal target = qBound(range.min, position + delta, range.max);
        if (qFuzzyCompare(target + 1, position + 1))
            continue;
        if (!moved)
            QMetaObject::invokeMethod(flickable, "cancelFlick");
        flickable->setProperty(axis->position, target);
        moved = true;
    }
    return moved;
}

// The tile's rectangle in its own coordinates, grown by its focus scale so a
// focused tile at the edge of a view is not cut.
QRectF focusedExtent(const QQuickItem *item)
{
    const QRectF rect(0, 0, item->width(), item->height());
    const QVariant scale = item->property("focusScale");
    const qreal grow = scale.isValid() ? qMax<qreal>(0, scale.toReal() - 1) / 2 : 0;
    return rect.adjusted(-rect.width() * grow, -rect.height() * grow, rect.width() * grow, rect.height() * grow);
}

// Whether a list or grid around `tile` has scrolled it wholly out of sight.
// Views that also hold `inside` do not count: along its own row the next card
// is often just out of sight, and moving there scrolls it in.
bool scrolledOutOfSight(const QQuickItem *tile, const QQuickItem *scope, const QQuickItem *inside = nullptr)
{
    for (const QQuickItem *p = tile->parentItem(); p && p != scope; p = p->parentItem()) {
        if (!isFlickable(p) || (inside && isInside(inside, p)))
            continue;
        const QRectF inView = p->mapRectFromItem(tile, QRectF(0, 0, tile->width(), tile->height()));
        if (!inView.intersects(QRectF(0, 0, p->width(), p->height())))
            return true;
    }
    return false;
}

bool isForward(Direction d)
{
    return d == Direction::Right || d == Direction::Down;
}

bool isHorizontal(Direction d)
{
    return d == Direction::Left || d == Direction::Right;
}

} // namespace

SpatialNavigator::SpatialNavigator(QObject *parent)
    : QObject(parent)
{
}

QQuickItem *SpatialNavigator::scope() const
{
    return m_scope;
}

void SpatialNavigator::setScope(QQuickItem *scope)
{
    if (m_scope == scope)
        return;
    // Where the covered screen's tile is now: a reload under the next screen
    // may remove it, and the focus then lands nearest to that place.
    for (Memory &memory : m_memory) {
        if (memory.screen == m_scope && memory.tile && memory.tile->window())
            memory.rect = sceneRect(memory.tile);
    }
    disconnect(m_windowConnection);
    m_scope = scope;
    if (scope) {
        m_windowConnection = connect(scope, &QQuickItem::windowChanged, this, &SpatialNavigator::attachToWindow);
        attachToWindow(scope->window());
    }
    emit scopeChanged();
    // The navigation stack is still in the middle of its push or pop: settle
    // the focus once it has finished.
    QMetaObject::invokeMethod(this, &SpatialNavigator::settleFocusOnScope, Qt::QueuedConnection);
}

bool SpatialNavigator::isTile(const QQuickItem *item)
{
    return item->property("tvFocusable").toBool();
}

QList<QQuickItem *> SpatialNavigator::tilesUnder(QQuickItem *scope)
{
    QList<QQuickItem *> tiles;
    if (scope)
        collectTiles(scope, tiles);
    return tiles;
}

void SpatialNavigator::scrollIntoView(QQuickItem *item)
{
    if (!item)
        return;
    const QRectF extent = focusedExtent(item);
    // Innermost first: scrolling an inner view moves the item within the outer ones.
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (isFlickable(p) && scrollToShow(p, item, extent))
            forceLayout(p);
    }
}

bool SpatialNavigator::move(int key)
{
    const std::optional<Direction> direction = spatial::directionForKey(key);
    if (!direction || !m_scope || !m_scope->window())
        return false;

    QQuickItem *target = nullptr;
    if (QQuickItem *origin = focusOrigin()) {
        target = pick(origin, *direction);
        if (!target || scrolledOutOfSight(target, m_scope)) {
            // The next card of a lazy list may not exist yet (a card far off
            // that the list keeps, its current one, would be taken instead):
            // scroll towards it once and look again, and put the view back if
            // that found nothing.
            QList<QPair<QQuickItem *, QPointF>> undo;
            if (scrollTowards(origin, *direction, undo)) {
                if (QQuickItem *again = pick(origin, *direction))
                    target = again;
            }
            if (!target) {
                for (const auto &[flickable, position] : std::as_const(undo)) {
                    flickable->setProperty("contentX", position.x());
                    flickable->setProperty("contentY", position.y());
                    forceLayout(flickable);
                }
            }
        }
    } else {
        QList<QQuickItem *> tiles = tilesUnder(m_scope);
        tiles.removeIf([this](const QQuickItem *tile) { return scrolledOutOfSight(tile, m_scope); });
        QList<QRectF> rects;
        rects.reserve(tiles.size());
        for (const QQuickItem *tile : tiles)
            rects.append(sceneRect(tile));
        const int index = spatial::nearestTo(m_scope->mapToScene(QPointF(0, 0)), rects);
        if (index >= 0)
            target = tiles.at(index);
    }
    if (!target)
        return false;
    target->forceActiveFocus(Qt::OtherFocusReason);
    scrollIntoView(target);
    return true;
}

QQuickItem *SpatialNavigator::focusOrigin() const
{
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!focused || focused == m_scope || !isInside(focused, m_scope) || !focused->isVisible())
        return nullptr;
    for (QQuickItem *p = focused; p && p != m_scope; p = p->parentItem()) {
        if (isTile(p))
            return p;
    }
    // A focus scope (a list, a panel) holding the focus itself has no element
    // chosen yet: start from the top-left as with no focus at all.
    return focused->isFocusScope() ? nullptr : focused;
}

QQuickItem *SpatialNavigator::pick(QQuickItem *origin, Direction direction) const
{
    return enteredAt(pickNearest(origin, direction), origin);
}

QQuickItem *SpatialNavigator::enteredAt(QQuickItem *target, const QQuickItem *origin) const
{
    // Into a focus group from outside it, the group may name where the focus
    // lands (the sidebar: the selected section's entry).
    for (QQuickItem *p = target ? target->parentItem() : nullptr; p && p != m_scope; p = p->parentItem()) {
        if (!p->property("tvFocusGroup").toBool())
            continue;
        if (isInside(origin, p) || p->metaObject()->indexOfMethod("tvFocusEntry()") < 0)
            return target;
        QVariant entry;
        QMetaObject::invokeMethod(p, "tvFocusEntry", Q_RETURN_ARG(QVariant, entry));
        auto *item = entry.value<QQuickItem *>();
        if (!item || !item->isVisible() || !item->isEnabled() || !isInside(item, p))
            return target;
        if (isTile(item))
            return item;
        const QList<QQuickItem *> tiles = tilesUnder(item);
        return tiles.isEmpty() ? target : tiles.first();
    }
    return target;
}

QQuickItem *SpatialNavigator::pickNearest(QQuickItem *origin, Direction direction) const
{
    // Up and down inside a focus group (a sidebar, a content area) stay in the
    // group while it has a tile in that direction; only then do they cross
    // over. Sideways the beam rule alone decides, so Left from the first card
    // of a row reaches the sidebar entry beside it.
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    for (QQuickItem *p = origin->parentItem(); vertical && p && p != m_scope; p = p->parentItem()) {
        if (p->property("tvFocusGroup").toBool()) {
            if (QQuickItem *inGroup = pickAmong(tilesUnder(p), origin, direction, m_scope))
                return inGroup;
            break;
        }
    }
    return pickAmong(tilesUnder(m_scope), origin, direction, m_scope);
}

QQuickItem *SpatialNavigator::pickAmong(QList<QQuickItem *> tiles, QQuickItem *origin, Direction direction,
                                        const QQuickItem *scope)
{
    tiles.removeAll(origin);
    // From the sidebar or another row, the arrows go to what can be seen: a
    // row's cards scrolled away to the left would otherwise lie "left" of
    // everything on the screen.
    tiles.removeIf([&](const QQuickItem *tile) { return scrolledOutOfSight(tile, scope, origin); });
    QList<QRectF> rects;
    rects.reserve(tiles.size());
    for (const QQuickItem *tile : std::as_const(tiles))
        rects.append(sceneRect(tile));
    const int index = spatial::nextInDirection(sceneRect(origin), direction, rects);
    return index >= 0 ? tiles.at(index) : nullptr;
}

bool SpatialNavigator::scrollTowards(QQuickItem *origin, Direction direction, QList<QPair<QQuickItem *, QPointF>> &undo)
{
    const Axis &axis = isHorizontal(direction) ? kHorizontal : kVertical;
    for (QQuickItem *p = origin->parentItem(); p && p != m_scope->parentItem(); p = p->parentItem()) {
        if (!isFlickable(p))
            continue;
        const Range range = rangeOf(p, axis);
        if (!range.scrollable)
            continue;
        const qreal position = realProperty(p, axis.position);
        const bool further = isForward(direction) ? position < range.max - 0.5 : position > range.min + 0.5;
        if (!further)
            continue;
        undo.append({p, QPointF(realProperty(p, "contentX"), realProperty(p, "contentY"))});
        // Bring the place one tile beyond the origin into view.
        QRectF beyond(0, 0, origin->width(), origin->height());
        const qreal step = isHorizontal(direction) ? beyond.width() : beyond.height();
        const qreal sign = isForward(direction) ? 1 : -1;
        beyond.translate(isHorizontal(direction) ? sign * step : 0, isHorizontal(direction) ? 0 : sign * step);
        scrollToShow(p, origin, beyond);
        forceLayout(p);
        return true;
    }
    return false;
}

void SpatialNavigator::attachToWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    disconnect(m_focusConnection);
    m_window = window;
    if (window) {
        m_focusConnection
            = connect(window, &QQuickWindow::activeFocusItemChanged, this, &SpatialNavigator::rememberFocusedTile);
    }
}

void SpatialNavigator::rememberFocusedTile()
{
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!focused || !m_scope || !isTile(focused) || !isInside(focused, m_scope))
        return;
    watchFocusedTile(focused);
    m_memory.erase(std::remove_if(m_memory.begin(), m_memory.end(), [](const Memory &m) { return m.screen.isNull(); }),
                   m_memory.end());
    for (Memory &memory : m_memory) {
        if (memory.screen == m_scope) {
            memory.tile = focused;
            memory.rect = sceneRect(focused);
            return;
        }
    }
    m_memory.push_back({m_scope, focused, sceneRect(focused)});
}

const SpatialNavigator::Memory *SpatialNavigator::remembered(QQuickItem *screen) const
{
    for (const Memory &memory : m_memory) {
        if (memory.screen == screen)
            return &memory;
    }
    return nullptr;
}

void SpatialNavigator::settleFocusOnScope()
{
    if (!m_scope || !m_window)
        return;
    QQuickItem *focused = m_window->activeFocusItem();
    // The screen has already put the focus on a tile of its own choice.
    if (focused && focused != m_scope && isInside(focused, m_scope) && isTile(focused))
        return;
    const Memory *memory = remembered(m_scope);
    QQuickItem *tile = memory ? memory->tile.data() : nullptr;
    if (tile && tile->isVisible() && tile->isEnabled() && isInside(tile, m_scope)) {
        tile->forceActiveFocus(Qt::OtherFocusReason);
        scrollIntoView(tile);
        return;
    }
    // The screen had a focused tile that went while it was covered (its row
    // removed by a reload): the tile nearest to where it was takes its place.
    if (memory) {
        if (QQuickItem *nearest = nearestTile(memory->rect)) {
            nearest->forceActiveFocus(Qt::OtherFocusReason);
            scrollIntoView(nearest);
            return;
        }
    }
    // A tile of a screen underneath kept the focus: take it away, so that OK
    // cannot activate what is no longer shown.
    if (focused && !isInside(m_scope, focused))
        m_scope->forceActiveFocus(Qt::OtherFocusReason);
}

// ---- the focused tile ------------------------------------------------------

void SpatialNavigator::watchFocusedTile(QQuickItem *tile)
{
    if (m_watched == tile)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_watchConnections))
        disconnect(connection);
    m_watchConnections.clear();
    m_watched = tile;
    m_watchedScope = m_scope;
    m_watchedRect = sceneRect(tile);

    m_watchConnections << connect(tile, &QQuickItem::visibleChanged, this, &SpatialNavigator::focusedTileLost)
                       << connect(tile, &QQuickItem::enabledChanged, this, &SpatialNavigator::focusedTileLost)
                       << connect(tile, &QObject::destroyed, this, &SpatialNavigator::focusedTileLost);
    // A list that inserts, removes or moves rows moves the delegates that
    // hold the tile, and a view whose content changes size may scroll it away;
    // a view made narrower or lower (a resized window) may leave it outside.
    for (QQuickItem *p = tile; p && p != m_scope; p = p->parentItem()) {
        if (isFlickable(p)) {
            m_watchConnections << connect(p, SIGNAL(contentHeightChanged()), this, SLOT(focusedTileMoved()))
                               << connect(p, SIGNAL(contentWidthChanged()), this, SLOT(focusedTileMoved()))
                               << connect(p, &QQuickItem::widthChanged, this, &SpatialNavigator::focusedTileMoved)
                               << connect(p, &QQuickItem::heightChanged, this, &SpatialNavigator::focusedTileMoved);
        } else {
            m_watchConnections << connect(p, &QQuickItem::xChanged, this, &SpatialNavigator::focusedTileMoved)
                               << connect(p, &QQuickItem::yChanged, this, &SpatialNavigator::focusedTileMoved);
        }
    }
}

void SpatialNavigator::focusedTileMoved()
{
    if (m_keepInViewQueued)
        return;
    m_keepInViewQueued = true;
    QMetaObject::invokeMethod(this, &SpatialNavigator::keepFocusedTileInView, Qt::QueuedConnection);
}

void SpatialNavigator::keepFocusedTileInView()
{
    m_keepInViewQueued = false;
    if (!m_watched || !m_watched->hasActiveFocus() || !m_watched->isVisible())
        return;
    scrollIntoView(m_watched);
    m_watchedRect = sceneRect(m_watched);
}

void SpatialNavigator::focusedTileLost()
{
    // The geometry is still there when the tile is only hidden or disabled.
    if (m_watched && m_watched->window())
        m_watchedRect = sceneRect(m_watched);
    if (m_recoverQueued)
        return;
    m_recoverQueued = true;
    // After the change has settled: a list may be removing one row and
    // inserting another in the same update.
    QMetaObject::invokeMethod(this, &SpatialNavigator::recoverFocus, Qt::QueuedConnection);
}

// The visible tile of the screen whose centre is nearest to `where`'s; one that is
// there but does nothing only when there is no other. Null without tiles.
QQuickItem *SpatialNavigator::nearestTile(const QRectF &where) const
{
    QList<QQuickItem *> tiles = tilesUnder(m_scope);
    // A button that is there but does nothing (an inactive page button) is no
    // place to land on by itself; it stays a target of the arrows.
    const auto inactive = [](const QQuickItem *tile) {
        const QVariant active = tile->property("active");
        return active.isValid() && !active.toBool();
    };
    if (!std::all_of(tiles.cbegin(), tiles.cend(), inactive))
        tiles.removeIf(inactive);
    QQuickItem *nearest = nullptr;
    qreal best = std::numeric_limits<qreal>::max();
    for (QQuickItem *tile : tiles) {
        const QPointF offset = sceneRect(tile).center() - where.center();
        const qreal distance = QPointF::dotProduct(offset, offset);
        if (distance < best) {
            best = distance;
            nearest = tile;
        }
    }
    return nearest;
}

void SpatialNavigator::recoverFocus()
{
    m_recoverQueued = false;
    if (!m_scope || !m_window || m_watchedScope != m_scope)
        return;
    QQuickItem *focused = m_window->activeFocusItem();
    // The focus is on a usable tile of this screen (the old one came back, or
    // something else took it on purpose): leave it there.
    if (focused && focused != m_scope && isInside(focused, m_scope) && focused->isVisible() && focused->isEnabled()
        && (isTile(focused) || !focused->isFocusScope()))
        return;
    // The focus left the screen entirely (a dialog, another window): not ours to move.
    if (focused && !isInside(focused, m_scope) && !isInside(m_scope, focused))
        return;
    QQuickItem *nearest = nearestTile(m_watchedRect);
    if (!nearest) {
        // Nothing left to focus: at least take the focus off the hidden tile.
        if (m_watched && m_watched->hasActiveFocus())
            m_scope->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    nearest->forceActiveFocus(Qt::OtherFocusReason);
    scrollIntoView(nearest);
}
