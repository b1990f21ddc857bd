import QtQuick
import QtQuick.Controls
import Solvanto

// The root: one full-screen window holding the navigation stack, with the home
// screen at its bottom for the whole run.
ApplicationWindow {
    id: window
    title: "Solvanto"
    color: Theme.background
    visible: true
    // Without a window manager full-screen alone can leave the window at 0×0.
    width: Screen.width
    height: Screen.height
    visibility: Window.FullScreen
    font.family: Theme.fontFamily
    palette.window: Theme.background
    palette.windowText: Theme.bodyText
    palette.text: Theme.bodyText
    palette.highlight: Theme.primary

    Behavior on color { ColorAnimation { duration: Theme.themeChangeDuration } }

    Navigation {
        id: navigation
        objectName: "navigation"
        anchors.fill: parent
        initialScreen: Qt.resolvedUrl("../pages/home_page/HomePage.qml")
    }
}
