#pragma once

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

// A window holding only the app's navigation stack, with a plain first screen
// (objectName "startScreen") under whatever screen a test opens on it.
// Returns the window, or null when it cannot be built.
inline QQuickWindow *openNavigationWindow(QQmlApplicationEngine &engine, const QTemporaryDir &dir, int width,
                                          int height)
{
    QFile start(dir.filePath("Start.qml"));
    if (!start.open(QIODevice::WriteOnly))
        return nullptr;
    start.write("import QtQuick\nItem { objectName: \"startScreen\" }\n");
    start.close();
    engine.addImportPath("qrc:/");
    engine.loadData("import QtQuick\nimport Solvanto\n"
                    "Window { width: "
                    + QByteArray::number(width) + "; height: " + QByteArray::number(height)
                    + "; visible: true\n"
                      "  Navigation { objectName: \"navigation\"; anchors.fill: parent; initialScreen: \""
                    + QUrl::fromLocalFile(start.fileName()).toString().toUtf8() + "\" } }");
    if (engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(engine.rootObjects().first());
}
