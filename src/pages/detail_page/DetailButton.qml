import QtQuick
import Solvanto

// A pill button of the left column: the red play button or the faint back
// button with a thin light border.
TVFocusable {
    id: button

    property string icon
    property string label
    property bool primary: false

    focusScale: 1.1
    borderRadius: 25

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.primary ? Theme.primary : Qt.rgba(1, 1, 1, 0.1)
        border.width: button.primary ? 0 : 1
        border.color: Qt.rgba(1, 1, 1, 0.3)

        Row {
            anchors.centerIn: parent
            spacing: 8

            IconText {
                anchors.verticalCenter: parent.verticalCenter
                name: button.icon
                size: button.height * 0.5
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                textFormat: Text.PlainText
                color: "white"
                font.bold: button.primary
                font.pixelSize: button.height * 0.34
            }
        }
    }
}
