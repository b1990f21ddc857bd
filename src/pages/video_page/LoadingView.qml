import QtQuick
import Solvanto

// While the title is fetched: the spinner, the text and the key hints.
Column {
    spacing: 0

    FadingCubeIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        color: Theme.primary
        size: 50
        duration: 2400
    }
    Item { width: 1; height: 30 }
    Text {
        objectName: "loadingText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("正在加载视频...")
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 18
        font.bold: true
    }
    Item { width: 1; height: 15 }
    ShortcutTips {
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
