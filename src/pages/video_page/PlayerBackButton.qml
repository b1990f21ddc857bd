import QtQuick
import Solvanto

// The player's back button: a white arrow in a dark round disc.
TVFocusable {
    // The round part alone: the whole of what the button draws while it is
    // not focused (no frame, no glow).
    readonly property Item disc: discShape

    focusScale: 1.1
    borderRadius: 8
    clipContent: false

    Rectangle {
        id: discShape
        width: 52
        height: 52
        radius: 26
        color: Qt.rgba(0, 0, 0, 0.54)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.24)

        IconText {
            anchors.centerIn: parent
            name: "arrow_back"
            size: 28
        }
    }
}
