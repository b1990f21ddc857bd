#include "display_scale.h"

#include <QJSEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

DisplayScale *DisplayScale::instance()
{
    static auto *scale = new DisplayScale;
    return scale;
}

DisplayScale *DisplayScale::create(QQmlEngine *, QJSEngine *)
{
    DisplayScale *scale = instance();
    // Shared by every engine of the process: no engine may delete it.
    QJSEngine::setObjectOwnership(scale, QJSEngine::CppOwnership);
    return scale;
}

void DisplayScale::setUserFactor(qreal factor)
{
    DisplayScale *scale = instance();
    factor = std::clamp(factor, kMinUserFactor, kMaxUserFactor);
    if (qFuzzyCompare(factor, scale->m_userFactor))
        return;
    scale->m_userFactor = factor;
    emit scale->factorChanged();
}

qreal DisplayScale::factorFor(qreal windowHeight, qreal userFactor)
{
    // A window not laid out yet has no height: the interface keeps the design size.
    return (windowHeight > 0 ? windowHeight / kDesignHeight : 1.0) * userFactor;
}

qreal DisplayScale::devicePixelsPerLogical(const QQuickItem *item)
{
    const QQuickWindow *window = item ? item->window() : nullptr;
    return instance()->factor() * (window ? window->effectiveDevicePixelRatio() : 1.0);
}

void DisplayScale::setWindowHeight(qreal height)
{
    if (qFuzzyCompare(height, m_windowHeight))
        return;
    m_windowHeight = height;
    emit factorChanged();
}
