import QtQuick
import Solvanto

// A play source of the side panel: a pill with the source's label, red for
// the current source.
Item {
    id: chip

    // Role of the side panel's model.
    required property string label
    property bool current: false
    readonly property alias tile: tile

    signal tapped()

    width: tile.width + 10
    height: 40

    TVFocusable {
        id: tile
        Accessible.name: chip.label
        x: 5
        y: 5
        // 15 px beside the text inside the pill, which sits 3 px inside the frame.
        width: text.implicitWidth + 36
        height: 30
        focusScale: 1.05
        borderRadius: 20
        clipContent: false
        onTapped: chip.tapped()

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: chip.current ? Theme.primary : Qt.rgba(1, 1, 1, 0.1)

            Text {
                id: text
                objectName: "label"
                anchors.centerIn: parent
                text: chip.label
                textFormat: Text.PlainText
                color: chip.current ? "white" : Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 12
            }
        }
    }
}
