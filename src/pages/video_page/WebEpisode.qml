import QtQuick
import QtWebEngine

// A web-played episode: the page with JavaScript on, black until it draws.
WebEngineView {
    // The screen's black. The page's helper process loads this file without
    // the app's module, so the theme is out of reach here.
    readonly property color blank: "black"

    settings.javascriptEnabled: true
    backgroundColor: blank
}
