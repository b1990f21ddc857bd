#pragma once

#include <QImage>
#include <QString>

// Posters are drawn here rather than shipped, so the demo has no third-party art.
inline constexpr int kPosterWidth = 300;
inline constexpr int kPosterHeight = 420;

// A vertical gradient whose hues come from the id and the name, with the name
// in large type. Text needs a QGuiApplication (fonts live in the platform
// plugin); under a plain QCoreApplication the poster is the gradient alone.
QImage paintPoster(int id, const QString &name, const QString &caption);

// Paints into `path` unless the file is already there. Writes through a
// temporary name so a concurrent reader never sees half a PNG.
bool ensurePosterFile(const QString &path, int id, const QString &name, const QString &caption);
