import QtQuick
import Solvanto.Core
import Solvanto.Widgets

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

    PillButton {
        id: tile
        x: 3
        focusScale: Theme.smallFocusScale
        look: item.selected ? "selected" : "plain"
        // A grey ground for the choices not taken.
        fillColor: item.selected ? Theme.accent : Theme.fillMuted
        text: item.label
        horizontalPadding: Theme.tileGap
        verticalPadding: 6
        onTapped: item.activated()
    }
}
