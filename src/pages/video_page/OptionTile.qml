import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// One tile of the side panel's option row: an icon; red while its option is
// away from the default. Its caption names it above the row while it is focused.
PillButton {
    property string caption
    property bool changed: false

    look: changed ? "selected" : "plain"
    iconSize: Theme.titleSize
    horizontalPadding: Theme.spaceXS
    verticalPadding: Theme.spaceXS
    focusScale: Theme.focusScale
    Accessible.name: caption
}
