import QtQuick
import QtQuick.Controls
import Solvanto.Core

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
    palette.highlight: Theme.accent

    Behavior on color { ColorAnimation { duration: Theme.focusDuration } }

    Binding {
        target: DisplayScale
        property: "windowHeight"
        value: window.height
    }

    // Every size inside is a logical pixel of a screen 1080 px high: this one
    // item scales the whole interface to the window, which keeps the layout
    // of a 1080p screen on a 720p projector and a 4K TV alike. Extra width
    // (16:10, 21:9) goes to the screens, which fill their width.
    Item {
        id: stage
        objectName: "stage"
        width: window.width / DisplayScale.factor
        height: window.height / DisplayScale.factor
        scale: DisplayScale.factor
        transformOrigin: Item.TopLeft

        Navigation {
            id: navigation
            objectName: "navigation"
            anchors.fill: parent
            initialScreen: "qrc:/Solvanto/Home/HomePage.qml"
        }
    }
}
