#pragma once

#include <QString>

// Writes webDir/episode1.html .. episode<count>.html if missing: plain local
// pages for the catalogue's web-played source (no scripts, nothing external).
void ensureWebEpisodePages(const QString &webDir, int count);
