import QtQuick
import QtQuick.Controls
import Solvanto.Core
import Solvanto.Widgets

// Asks once before the whole search history goes: "取消" has the focus as it
// opens, so a stray OK keeps the history; "清除" confirms. The back request
// (Escape, Backspace, a remote's Back) cancels.
Popup {
    id: dialog
    objectName: "clearHistoryDialog"

    // The history is to be wiped.
    signal confirmed()
    // Closed without wiping.
    signal cancelled()

    function cancel() {
        dialog.close()
        dialog.cancelled()
    }

    anchors.centerIn: Overlay.overlay
    // The overlay is outside the scaled interface: the dialog scales itself.
    scale: DisplayScale.factor
    transformOrigin: Popup.TopLeft
    padding: Theme.spaceXL
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    onOpened: cancelButton.forceActiveFocus()

    Overlay.modal: Rectangle {
        // The dimming over the screen behind: the dialog's own.
        readonly property color modalScrim: Qt.rgba(0, 0, 0, 0.6)

        color: modalScrim
    }

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusXL
    }

    // The arrows move between the dialog's own buttons; no key reaches the
    // screen underneath while it is open.
    SpatialNavigator {
        id: navigator
        scope: content
    }

    // Built with the dialog rather than deferred: the navigator above refers
    // to the content by id.
    contentItem: Column { // qmllint disable deferred-property-id
        id: content
        focus: true
        spacing: 2 * Theme.spaceXL

        Keys.onPressed: event => {
            event.accepted = true
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace)
                dialog.cancel()
            else
                navigator.move(event.key)
        }

        Text {
            objectName: "clearHistoryQuestion"
            text: qsTr("清除全部搜索历史？")
            color: Theme.primaryText
            font.pixelSize: Theme.headingSize
            font.bold: true
        }
        Row {
            anchors.right: parent.right
            spacing: Theme.spaceL

            PillButton {
                id: cancelButton
                objectName: "cancelClearButton"
                look: "outlined"
                radius: Theme.radiusM
                horizontalPadding: Theme.spaceXL
                verticalPadding: Theme.tileGap
                text: qsTr("取消")
                fontSize: Theme.mediumSize
                onActivated: dialog.cancel()
            }
            PillButton {
                objectName: "confirmClearButton"
                look: "filled"
                radius: Theme.radiusM
                horizontalPadding: Theme.spaceXL
                verticalPadding: Theme.tileGap
                text: qsTr("清除")
                fontSize: Theme.mediumSize
                bold: true
                onActivated: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
