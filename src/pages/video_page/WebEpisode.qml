import QtQuick
import QtWebEngine

// A web-played episode: the page with JavaScript on, black until it draws.
WebEngineView {
    settings.javascriptEnabled: true
    backgroundColor: "black"
}
