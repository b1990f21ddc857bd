import QtQuick
import Solvanto

// A page button. An inactive one still takes the focus; pressing it does nothing.
TVFocusable {
    id: button

    property string label
    property bool active: true

    signal activated()

    focusScale: 1.1
    onTapped: if (button.active) button.activated()

    Rectangle {
        width: text.implicitWidth + 60
        height: text.implicitHeight + 24
        radius: 8
        color: button.active ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, button.active ? 0.3 : 0.1)

        Text {
            id: text
            anchors.centerIn: parent
            text: button.label
            color: button.active ? "white" : Theme.grey
            font.pixelSize: 16
        }
    }
}
