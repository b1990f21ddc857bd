import QtQuick
import Solvanto

// One sidebar entry: icon over name. The selected section's entry is marked
// red whether or not it has the focus.
Item {
    id: entry

    // Roles of the sections' model.
    required property string name
    required property string icon
    property bool selected: false
    // The tile itself, for whoever needs to focus or inspect it.
    readonly property alias tile: tile

    signal activated()

    height: tile.height + 10

    TVFocusable {
        id: tile
        x: 10
        y: 5
        width: entry.width - 20
        height: content.height + 6
        focusScale: 1.1
        // The rounded box holds all the content: no clipping layer needed.
        clipContent: false
        onTapped: entry.activated()
        Accessible.name: entry.name

        Rectangle {
            id: content
            width: tile.width - 6
            height: column.height + 24
            radius: 8
            color: entry.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1) : "transparent"

            Column {
                id: column
                y: 12
                width: parent.width
                spacing: 5

                IconText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: entry.icon || "movie"
                    size: 24
                    color: entry.selected ? Theme.primary : Theme.grey
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: entry.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.bold: entry.selected
                    color: entry.selected ? "white" : Theme.grey
                }
            }
        }
    }
}
