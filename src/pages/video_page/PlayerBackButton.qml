import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// The player's back button: a white arrow in a dark round disc.
PillButton {
    // The round part alone: the whole of what the button draws while it is
    // not focused (no frame, no glow).
    readonly property Item disc: ground

    width: 52 + 2 * frameWidth
    height: 52 + 2 * frameWidth
    look: "flat"
    fillColor: Theme.scrim
    borderWidth: 1
    borderColor: Theme.faintText
    icon: "arrow_back"
    iconSize: 28
}
