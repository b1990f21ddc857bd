import QtQuick
import Solvanto

// One episode: its name centred in a faint rounded box at least 0.1 H wide.
TVFocusable {
    id: button

    // Role of the episodes' model.
    required property string name
    property real unitH: 1080
    property real maxWidth: 10000

    focusScale: 1.1
    borderRadius: 8
    clipContent: false
    Accessible.name: button.name
    width: Math.min(maxWidth, Math.max(unitH * 0.1, label.implicitWidth + 36))
    height: unitH * 0.05

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(1, 1, 1, 0.1)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.2)

        Text {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 24)
            text: button.name
            textFormat: Text.PlainText
            color: "white"
            elide: Text.ElideRight
            font.pixelSize: button.unitH * 0.016
        }
    }
}
