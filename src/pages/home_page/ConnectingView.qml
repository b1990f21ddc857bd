import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// Shown while the first content of the home section is on its way.
Item {
    objectName: "connectingView"

    Column {
        anchors.centerIn: parent
        spacing: Theme.spaceL

        FadingCubeIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("正在尝试连接服务器...")
            color: Theme.bodyText
            font.pixelSize: Theme.mediumSize
        }
    }
}
