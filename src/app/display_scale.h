#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

// How large one logical pixel of the interface is in the window. Every size
// in the views is a pixel of a screen 1080 px high, as on a TV whose system
// scales its apps; the root item scales the whole interface by the window's
// height / 1080 times the user's own factor (--scale, SOLVANTO_SCALE or the
// preference "scale"), so a 720p projector, a 1080p screen and a 4K TV show
// the same layout. Only the root applies the factor; pictures and offscreen
// layers read it to be drawn at the pixels they fill.
//
//     Item { scale: DisplayScale.factor; transformOrigin: Item.TopLeft
//            width: window.width / DisplayScale.factor; height: window.height / DisplayScale.factor }
class DisplayScale : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The height of the window the interface fills, in the window's own pixels.
    Q_PROPERTY(qreal windowHeight READ windowHeight WRITE setWindowHeight NOTIFY factorChanged)
    // Window pixels per logical pixel.
    Q_PROPERTY(qreal factor READ factor NOTIFY factorChanged)
    // The user's own factor, fixed at start-up.
    Q_PROPERTY(qreal userFactor READ userFactor CONSTANT)

public:
    static constexpr qreal kDesignHeight = 1080;
    static constexpr qreal kMinUserFactor = 0.5;
    static constexpr qreal kMaxUserFactor = 3;

    // The one instance of the process, shared by every engine.
    static DisplayScale *instance();
    static DisplayScale *create(QQmlEngine *, QJSEngine *);

    // Set once at start-up, before the first view.
    static void setUserFactor(qreal factor);
    // The factor for a window `windowHeight` pixels high.
    static qreal factorFor(qreal windowHeight, qreal userFactor);
    // Device pixels per logical pixel for what `item` draws: the factor times
    // its window's device pixel ratio.
    static qreal devicePixelsPerLogical(const QQuickItem *item);

    qreal windowHeight() const { return m_windowHeight; }
    void setWindowHeight(qreal height);
    qreal factor() const { return factorFor(m_windowHeight, m_userFactor); }
    qreal userFactor() const { return m_userFactor; }

signals:
    void factorChanged();

private:
    explicit DisplayScale(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    qreal m_windowHeight = kDesignHeight;
    qreal m_userFactor = 1;
};
