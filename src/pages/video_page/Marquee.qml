import QtQuick

// The announcement strip along the top of the player area.
Rectangle {
    property alias text: line.text

    // Darker than a scrim: the yellow line stays legible over any picture.
    readonly property color stripFill: Qt.rgba(0, 0, 0, 0.7)

    height: 40
    color: stripFill

    MarqueeText {
        id: line
        objectName: "marqueeText"
        anchors.fill: parent
    }
}
