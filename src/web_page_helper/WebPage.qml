import QtQuick
import QtWebEngine

// The page of a web-played episode: JavaScript on, black until it draws.
WebEngineView {
    settings.javascriptEnabled: true
    backgroundColor: "black"
}
