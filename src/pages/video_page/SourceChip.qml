import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// A play source of the side panel: a pill with the source's label, red for
// the current source.
Item {
    id: chip

    // Role of the side panel's model.
    required property string label
    property bool current: false
    readonly property alias tile: tile

    signal tapped()

    width: tile.width + 2 * Theme.spaceXS
    height: 40

    PillButton {
        id: tile
        x: Theme.spaceXS
        y: Theme.spaceXS
        height: 30
        focusScale: Theme.smallFocusScale
        borderRadius: 2 * Theme.radiusL
        look: chip.current ? "selected" : "plain"
        text: chip.label
        fontSize: Theme.smallSize
        horizontalPadding: Theme.spaceM
        onTapped: chip.tapped()
    }
}
