import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Home

// The connection failed: what happened, and a way to try again. The retry
// button takes the focus as the view appears, when `takeFocus` says so.
Rectangle {
    id: view
    objectName: "errorView"

    // Why it failed (HomePageState.ErrorCause) and, for an HTTP error, the status.
    property int cause: HomePageState.TimedOut
    property int status: 0
    property bool takeFocus: false

    signal retry()

    Component.onCompleted: if (view.takeFocus) retryButton.forceActiveFocus()

    color: Theme.background

    Column {
        anchors.centerIn: parent
        spacing: 0

        IconText {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "cloud_off"
            size: 80
            color: Theme.faintText
        }
        Item { width: 1; height: Theme.spaceL }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("网络连接困难")
            color: Theme.primaryText
            font.pixelSize: Theme.headingSize
            font.bold: true
        }
        Item { width: 1; height: Theme.spaceS }
        ErrorReason {
            objectName: "errorReason"
            anchors.horizontalCenter: parent.horizontalCenter
            cause: view.cause
            status: view.status
        }
        Item { width: 1; height: Theme.spaceXXL }
        RetryButton {
            id: retryButton
            anchors.horizontalCenter: parent.horizontalCenter
            onTapped: view.retry()
        }
    }
}
