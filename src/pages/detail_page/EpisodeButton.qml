import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// One episode: its name centred in a faint outlined box at least 0.1 H wide.
PillButton {
    id: button

    // Role of the episodes' model.
    required property string name
    property real unitH: 1080
    property real maxWidth: 10000
    // The episode last watched: red, with the history mark before its name.
    property bool lastWatched: false

    look: "outlined"
    radius: Theme.radiusInner
    borderColor: lastWatched ? Theme.accent : Theme.border
    fillColor: lastWatched ? Theme.accentTintStrong : Theme.fill
    textColor: lastWatched ? Theme.accent : Theme.primaryText
    bold: lastWatched
    icon: lastWatched ? "history" : ""
    iconSize: fontSize * 1.2
    spacing: Theme.spaceXS
    text: button.name
    fontSize: button.unitH * 0.016
    horizontalPadding: Theme.spaceM
    width: Math.min(maxWidth, Math.max(unitH * 0.1, implicitWidth))
    height: unitH * 0.05
}
