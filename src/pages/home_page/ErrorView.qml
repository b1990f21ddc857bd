import QtQuick
import Solvanto

// The connection failed: what happened, and a way to try again.
Rectangle {
    id: view
    objectName: "errorView"

    signal retry()

    color: "black"

    Column {
        anchors.centerIn: parent
        spacing: 0

        IconText {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "cloud_off"
            size: 80
            color: Qt.rgba(1, 1, 1, 0.24)
        }
        Item { width: 1; height: 20 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("网络连接困难")
            color: "white"
            font.pixelSize: 24
            font.bold: true
        }
        Item { width: 1; height: 10 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("连接 API 服务器超时，请检查您的网络设置")
            color: Qt.rgba(1, 1, 1, 0.54)
            font.pixelSize: 16
        }
        Item { width: 1; height: 40 }
        RetryButton {
            anchors.horizontalCenter: parent.horizontalCenter
            onTapped: view.retry()
        }
    }
}
