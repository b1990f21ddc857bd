import QtQuick
import Solvanto

// One choice of a filter row: a pill, red when selected, with 3 px on either
// side of its tile.
Item {
    id: item

    // Roles of a filter row's items.
    required property string label
    required property string value
    required property bool selected

    signal activated()

    width: tile.width + 6
    height: tile.height

    TVFocusable {
        id: tile
        x: 3
        focusScale: Theme.chipFocusScale
        Accessible.name: item.label
        // The rounded box holds all the content: no clipping layer needed.
        clipContent: false
        onTapped: item.activated()

        Rectangle {
            width: text.implicitWidth + 24
            height: text.implicitHeight + 12
            radius: 15
            color: item.selected ? Theme.primary : Qt.rgba(Theme.grey.r, Theme.grey.g, Theme.grey.b, 0.2)

            Text {
                id: text
                anchors.centerIn: parent
                text: item.label
                textFormat: Text.PlainText
                color: item.selected ? "white" : Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 13
            }
        }
    }
}
