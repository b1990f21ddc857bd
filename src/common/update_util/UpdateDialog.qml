import QtQuick
import QtQuick.Controls
import Solvanto

// Announces a newer version and offers its download link. Modal; a click
// beside it or Escape leaves it open: only "以后再说" closes it. No button
// takes the focus when it opens; the first arrow key puts it on one.
Popup {
    id: dialog

    required property string version
    required property string link
    required property string description

    anchors.centerIn: Overlay.overlay
    width: 450
    padding: 30
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.6) }

    background: Rectangle {
        color: Qt.rgba(30 / 255, 30 / 255, 30 / 255, 1)
        radius: 15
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
            navigator.move(event.key)
            event.accepted = true
        }

        Text {
            objectName: "updateTitle"
            width: parent.width
            text: "发现新版本 V" + dialog.version
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: 24
            font.bold: true
        }
        Item { width: 1; height: 20 }
        Text {
            objectName: "updateDescription"
            width: parent.width
            text: dialog.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 16
        }
        Item { width: 1; height: 60 }
        Row {
            anchors.right: parent.right
            spacing: 20

            TVFocusable {
                objectName: "laterButton"
                anchors.verticalCenter: parent.verticalCenter
                focusScale: 1.1
                onTapped: dialog.close()

                Item {
                    width: laterText.width + 40
                    height: laterText.height + 20
                    Text {
                        id: laterText
                        anchors.centerIn: parent
                        text: "以后再说"
                        color: Theme.grey
                        font.pixelSize: 16
                    }
                }
            }
            TVFocusable {
                objectName: "updateButton"
                anchors.verticalCenter: parent.verticalCenter
                focusScale: 1.1
                onTapped: dialogState.startDownload()

                Rectangle {
                    width: updateText.width + 60
                    height: updateText.height + 24
                    radius: 8
                    color: Theme.primary
                    Text {
                        id: updateText
                        anchors.centerIn: parent
                        text: dialogState.updateCaption
                        color: "white"
                        font.pixelSize: 16
                        font.bold: true
                    }
                }
            }
        }
    }

    // The transient notice at the foot of the window.
    Popup {
        objectName: "updateNotice"
        parent: Overlay.overlay
        x: Math.round((parent.width - width) / 2)
        y: parent.height - height - 60
        visible: dialogState.notice !== ""
        modal: false
        focus: false
        closePolicy: Popup.NoAutoClose
        padding: 16
        leftPadding: 24
        rightPadding: 24
        background: Rectangle {
            color: Qt.rgba(50 / 255, 50 / 255, 50 / 255, 1)
            radius: 8
        }
        contentItem: Text {
            text: dialogState.notice
            color: "white"
            font.pixelSize: 16
        }
    }
}
