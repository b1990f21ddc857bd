#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include "spatial_search.h"
#include <QtQml/qqmlregistration.h>
#include <vector>

class QQuickWindow;

// Moves the keyboard focus between the tiles of one screen with the arrow
// keys. The navigation stack declares one, binds `scope` to its top screen and
// hands it every arrow key that no element consumed:
//
//     SpatialNavigator { id: navigator; scope: stack.currentItem }
//     Keys.onPressed: event => { if (navigator.move(event.key)) event.accepted = true }
//
// A tile is any visible, enabled item under the scope with a property
// `tvFocusable` that is true: TVFocusable has it, and another item the arrows
// should reach (a text field) can declare `readonly property bool tvFocusable: true`.
// Transparent tiles stay reachable; `visible: false` or `enabled: false` ones
// do not, and a tile that a list or grid has scrolled out of sight is reached
// only from inside that view (along its row), never from the sidebar or
// another row. Lists and grids build their delegates lazily: give them a
// cacheBuffer of at least one row so the next row exists (the navigator also
// scrolls a view once towards a row it cannot find yet), and
// keyNavigationEnabled: false so they leave the arrows alone.
//
// An item with `readonly property bool tvFocusGroup: true` (a sidebar, a
// content area) keeps Up and Down inside it while it has a tile in that
// direction, so Down from a button goes to the row under it rather than to a
// nearer entry of the sidebar beside it. A group may also say where the focus
// lands when it comes in from outside, with a function tvFocusEntry()
// returning that tile or an item holding it (the selected entry of a sidebar);
// null leaves it to the nearest tile.
//
// When the scope changes back to a screen (a pushed screen closed), the tile
// that last had the focus on it gets the focus again; when a reload removed
// that tile meanwhile, the visible tile nearest to where it was gets it.
//
// The focused tile is watched: when a list changes around it and moves it, it
// is scrolled back into view; when it is hidden, disabled or destroyed (its
// row removed), the focus moves to the visible tile nearest to where it was
// (one whose `active` is false only when there is no other), so it is never
// left on something the user cannot see.
class SpatialNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *scope READ scope WRITE setScope NOTIFY scopeChanged)

public:
    explicit SpatialNavigator(QObject *parent = nullptr);

    QQuickItem *scope() const;
    void setScope(QQuickItem *scope);

    // Handles an arrow key: focuses the nearest tile in that direction (the
    // tile nearest the scope's top-left corner when no tile there has the
    // focus) and scrolls it into view. True when the focus moved; false for
    // other keys and when there is nowhere to go.
    Q_INVOKABLE bool move(int key);

    // Scrolls every Flickable around `item` (ListView and GridView included)
    // just enough to show it whole, with room for its focus growth.
    Q_INVOKABLE static void scrollIntoView(QQuickItem *item);

    static bool isTile(const QQuickItem *item);
    // The visible, enabled tiles under `scope`, in item-tree order.
    static QList<QQuickItem *> tilesUnder(QQuickItem *scope);

signals:
    void scopeChanged();

private slots:
    void focusedTileMoved();

private:
    void attachToWindow(QQuickWindow *window);
    void rememberFocusedTile();
    void settleFocusOnScope();
    QQuickItem *focusOrigin() const;
    QQuickItem *pick(QQuickItem *origin, spatial::Direction direction) const;
    QQuickItem *pickNearest(QQuickItem *origin, spatial::Direction direction) const;
    QQuickItem *enteredAt(QQuickItem *target, const QQuickItem *origin) const;
    static QQuickItem *pickAmong(QList<QQuickItem *> tiles, QQuickItem *origin, spatial::Direction direction,
                                 const QQuickItem *scope);
    bool scrollTowards(QQuickItem *origin, spatial::Direction direction, QList<QPair<QQuickItem *, QPointF>> &undo);
    struct Memory;
    const Memory *remembered(QQuickItem *screen) const;
    QQuickItem *nearestTile(const QRectF &where) const;
    void watchFocusedTile(QQuickItem *tile);
    void focusedTileLost();
    void keepFocusedTileInView();
    void recoverFocus();

    QPointer<QQuickItem> m_scope;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_focusConnection;
    // The tile that last had the focus on each screen, and where it was when
    // it took the focus or when its screen was last covered.
    struct Memory {
        QPointer<QQuickItem> screen;
        QPointer<QQuickItem> tile;
        QRectF rect;
    };
    std::vector<Memory> m_memory;

    // The tile that has the focus, where it was last seen, and the
    // connections that tell when it moves or goes away.
    QPointer<QQuickItem> m_watched;
    QRectF m_watchedRect;
    QPointer<QQuickItem> m_watchedScope;
    QList<QMetaObject::Connection> m_watchConnections;
    bool m_keepInViewQueued = false;
    bool m_recoverQueued = false;
};
