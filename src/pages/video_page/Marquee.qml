import QtQuick
import Solvanto

// The announcement strip along the top of the player area.
Rectangle {
    property alias text: line.text

    height: 40
    color: Qt.rgba(0, 0, 0, 0.7)

    MarqueeText {
        id: line
        objectName: "marqueeText"
        anchors.fill: parent
    }
}
