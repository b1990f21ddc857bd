import QtQuick
import QtQuick.Controls
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Update

// Announces a newer version and offers its download link. Modal; a click
// beside it leaves it open: "以后再说" closes it, and so does the back request
// (Escape, Backspace, a remote's Back). No button takes the focus when it
// opens; the first arrow key puts it on one. Up and Down scroll a description
// taller than its box, which stays short enough for the buttons to show.
Popup {
    id: dialog

    required property string version
    required property string link
    required property string description
    // The notice's grey box: the dialog's own.
    readonly property color noticeFill: Qt.rgba(50 / 255, 50 / 255, 50 / 255, 1)

    anchors.centerIn: Overlay.overlay
    // The overlay is outside the scaled interface: the dialog scales itself.
    // Centring already takes the scaled size, so it grows from its corner.
    scale: DisplayScale.factor
    transformOrigin: Popup.TopLeft
    width: 450
    padding: Theme.spaceXL
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose

    Overlay.modal: Rectangle {
        // The dimming over the screen behind: the dialog's own.
        readonly property color modalScrim: Qt.rgba(0, 0, 0, 0.6)

        color: modalScrim
    }

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusXL
    }

    UpdateDialogState {
        id: dialogState
        link: dialog.link
    }

    // The arrows move between the dialog's own buttons; no key reaches the
    // screen underneath while it is open.
    SpatialNavigator {
        id: navigator
        scope: content
    }

    // Built with the dialog rather than deferred: the navigator above and the
    // buttons' sizes refer to the content by id.
    contentItem: Column { // qmllint disable deferred-property-id
        id: content
        focus: true
        spacing: 0

        Keys.onPressed: event => {
            event.accepted = true
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
                dialog.close()
                return
            }
            if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                    && descriptionView.scrollBy(event.key === Qt.Key_Down ? 1 : -1))
                return
            navigator.move(event.key)
        }

        Text {
            objectName: "updateTitle"
            width: parent.width
            text: qsTr("发现新版本 V%1").arg(dialog.version)
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.primaryText
            font.pixelSize: Theme.headingSize
            font.bold: true
        }
        Item { width: 1; height: Theme.spaceL }
        Flickable {
            id: descriptionView
            objectName: "updateDescriptionView"

            // Moves the text by a few lines down (1) or up (-1); whether it moved.
            function scrollBy(direction: int): bool {
                const bottom = Math.max(0, contentHeight - height)
                const target = Math.max(0, Math.min(bottom, contentY + direction * 120))
                if (target === contentY)
                    return false
                contentY = target
                return true
            }

            width: parent.width
            height: Math.min(descriptionText.implicitHeight, 400)
            contentWidth: width
            contentHeight: descriptionText.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Text {
                id: descriptionText
                objectName: "updateDescription"
                width: descriptionView.width
                text: dialog.description
                textFormat: Text.PlainText
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                color: Theme.bodyText
                font.pixelSize: Theme.mediumSize
            }
        }
        Item { width: 1; height: 2 * Theme.spaceXL }
        Row {
            anchors.right: parent.right
            spacing: Theme.spaceL

            PillButton {
                objectName: "laterButton"
                anchors.verticalCenter: parent.verticalCenter
                look: "flat"
                textColor: Theme.mutedText
                text: qsTr("以后再说")
                fontSize: Theme.mediumSize
                onTapped: dialog.close()
            }
            PillButton {
                objectName: "updateButton"
                anchors.verticalCenter: parent.verticalCenter
                look: "filled"
                radius: Theme.radiusM
                horizontalPadding: Theme.spaceXL
                verticalPadding: Theme.tileGap
                text: dialogState.updateCaption
                fontSize: Theme.mediumSize
                bold: true
                onTapped: dialogState.startDownload()
            }
        }
    }

    // The transient notice at the foot of the window.
    Popup {
        objectName: "updateNotice"
        parent: Overlay.overlay
        // Scaled like the interface, about its foot, 60 logical pixels above
        // the window's.
        scale: DisplayScale.factor
        transformOrigin: Popup.Bottom
        x: Math.round((parent.width - width) / 2)
        y: parent.height - height - Math.round(60 * DisplayScale.factor)
        visible: dialogState.notice !== ""
        modal: false
        focus: false
        closePolicy: Popup.NoAutoClose
        padding: 16
        leftPadding: 24
        rightPadding: 24
        background: Rectangle {
            color: dialog.noticeFill
            radius: Theme.radiusM
        }
        contentItem: Text {
            text: dialogState.notice
            color: Theme.primaryText
            font.pixelSize: Theme.mediumSize
        }
    }
}
