#pragma once

// The interface's QML modules are static plugins: a program that loads the
// interface includes this header in one of its sources and links solvanto_qml.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Solvanto_CorePlugin)
Q_IMPORT_QML_PLUGIN(Solvanto_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Solvanto_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Solvanto_UpdatePlugin)
Q_IMPORT_QML_PLUGIN(Solvanto_HomePlugin)
Q_IMPORT_QML_PLUGIN(Solvanto_PlayerPlugin)
Q_IMPORT_QML_PLUGIN(Solvanto_DetailPlugin)
Q_IMPORT_QML_PLUGIN(Solvanto_SearchPlugin)
Q_IMPORT_QML_PLUGIN(Solvanto_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Solvanto_FavouritesPlugin)
Q_IMPORT_QML_PLUGIN(SolvantoPlugin)
