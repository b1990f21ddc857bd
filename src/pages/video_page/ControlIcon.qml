import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// One button of the progress panel. A disabled one is dimmed and does not
// grow, but it still takes the focus; activating it does nothing.
TVFocusable {
    id: control

    property string icon
    // Not `enabled`: that would take the button out of the arrow navigation.
    property bool isEnabled: true
    property bool isLarge: false
    readonly property real iconSize: isLarge ? 48 : 32

    signal activated()

    focusScale: isEnabled ? 1.2 : 1.0
    clipContent: false
    onTapped: if (control.isEnabled) control.activated()

    Item {
        width: control.iconSize + 16
        height: control.iconSize + 16

        IconText {
            objectName: "icon"
            anchors.centerIn: parent
            name: control.icon
            size: control.iconSize
            color: control.isEnabled ? Theme.primaryText : Theme.faintText
        }
    }
}
