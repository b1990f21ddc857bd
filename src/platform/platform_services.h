#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Start-up registration of the platform services the screens rely on. Each step
// is guarded: a failing service is logged and skipped, the others still register,
// and the features built on it fail later in their own way.
namespace PlatformServices {

struct Service {
    QString name;
    // Throws or returns an error text ("" = registered).
    std::function<QString()> registerService;
};

// The seven services in their fixed order: locations, preferences, image cache
// storage, URL launcher, video player, wake lock, web view. Must run before the
// application object (the web view's initialisation requires it).
std::vector<Service> defaultServices();

// Runs every step in order; returns the names of those that registered.
QStringList registerAll(const std::vector<Service> &services);

} // namespace PlatformServices
