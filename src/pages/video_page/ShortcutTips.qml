import QtQuick
import Solvanto.Core

// The remote's keys on the player, for the loading view.
Rectangle {
    width: tips.implicitWidth + 2 * Theme.spaceS
    height: tips.implicitHeight + 2 * Theme.spaceS
    color: Theme.scrim

    Text {
        id: tips
        objectName: "shortcutTips"
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("遥控器快捷键：\nOK键：播放/暂停\n方向下：选中进度条\n方向左：返回侧边栏")
        textFormat: Text.PlainText
        color: Theme.notice
        font.pixelSize: Theme.bodySize
        lineHeight: 1.5
    }
}
