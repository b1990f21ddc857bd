import QtQuick
import Solvanto

// Shown while the first content of the home section is on its way.
Item {
    objectName: "connectingView"

    Column {
        anchors.centerIn: parent
        spacing: 20

        FadingCubeIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            color: Theme.primary
            size: 50
            duration: 2400
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("正在尝试连接服务器...")
            color: Theme.bodyText
            font.pixelSize: 16
        }
    }
}
