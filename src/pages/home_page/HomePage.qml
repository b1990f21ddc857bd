import QtQuick
import Solvanto

// The home screen. For now a plain view of its state; the ten-foot shell
// (sidebar, hero, rows, grid) is built on the same state.
Item {
    id: page
    objectName: "homePage"

    readonly property alias state: homeState

    HomePageState {
        id: homeState
        onDetailRequested: titleId => console.log("open detail", titleId)
    }

    Component.onCompleted: homeState.initData()

    Column {
        anchors.fill: parent
        anchors.margins: 40
        spacing: 12

        Text {
            color: Theme.bodyText
            font.pixelSize: 24
            text: homeState.hasError ? "网络连接困难"
                 : homeState.isLoading ? "正在尝试连接服务器..." : "Solvanto"
        }
        Text {
            color: Theme.bodyText
            font.pixelSize: 18
            textFormat: Text.PlainText
            text: homeState.sections.map(section => section.type_name).join("  ")
        }
        Repeater {
            model: homeState.homeRows
            Text {
                required property var modelData
                color: Theme.bodyText
                font.pixelSize: 18
                textFormat: Text.PlainText
                text: modelData.title + " (" + modelData.videos.length + ")"
            }
        }
    }
}
