import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// While the title is fetched: the spinner, the text and the key hints.
Column {
    spacing: 0

    FadingCubeIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Item { width: 1; height: Theme.spaceXL }
    Text {
        objectName: "loadingText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("正在加载视频...")
        textFormat: Text.PlainText
        color: Theme.primaryText
        font.pixelSize: Theme.largeSize
        font.bold: true
    }
    Item { width: 1; height: Theme.spaceM }
    ShortcutTips {
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
