import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// The hero's picture behind the whole main area, dimmed and faded towards
// the left, where the hero's texts are; black while it loads or when there is
// none.
Rectangle {
    id: background
    objectName: "heroBackground"

    property string pic

    color: Theme.background

    Backdrop {
        anchors.fill: parent
        source: background.pic
        brightness: 0.4
        fadeEdge: Qt.LeftEdge
        fadeColor: Theme.background
        fadeMiddle: Theme.fadeScrim
    }
}
