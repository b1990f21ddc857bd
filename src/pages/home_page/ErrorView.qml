import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// The connection failed: what happened, and a way to try again.
Rectangle {
    id: view
    objectName: "errorView"

    signal retry()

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
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("连接 API 服务器超时，请检查您的网络设置")
            color: Theme.dimText
            font.pixelSize: Theme.mediumSize
        }
        Item { width: 1; height: Theme.spaceXXL }
        RetryButton {
            anchors.horizontalCenter: parent.horizontalCenter
            onTapped: view.retry()
        }
    }
}
