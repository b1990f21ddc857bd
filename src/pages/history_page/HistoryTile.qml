import QtQuick
import Solvanto

// One watched title: the poster with the last episode and its progress over
// the bottom edge, then the name and when it was watched.
TVFocusable {
    id: tile

    // {name, pic, episodeName, timeText, progress} from HistoryPageState.tiles.
    required property var entry

    focusScale: 1.1
    // The panel cuts itself to its rounded corners; no second layer needed.
    clipContent: false

    Column {
        width: parent.width

        RoundedPanel {
            width: parent.width
            height: width / 0.7
            color: Qt.rgba(33 / 255, 33 / 255, 33 / 255, 1)

            Image {
                anchors.fill: parent
                source: tile.entry.pic
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                Rectangle {
                    width: parent.width
                    height: episode.height + 10
                    color: Qt.rgba(0, 0, 0, 0.54)

                    Text {
                        id: episode
                        objectName: "episodeName"
                        x: 5
                        y: 5
                        width: parent.width - 10
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.entry.episodeName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.amber
                        font.pixelSize: 10
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 3
                    color: Qt.rgba(1, 1, 1, 0.24)

                    Rectangle {
                        objectName: "progressFill"
                        width: parent.width * tile.entry.progress
                        height: parent.height
                        color: Theme.primary
                    }
                }
            }
        }

        Item { width: 1; height: 8 }

        Text {
            x: 5
            width: parent.width - 10
            text: tile.entry.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.pixelSize: 14
        }

        Item { width: 1; height: 4 }

        Text {
            objectName: "timeText"
            x: 5
            width: parent.width - 10
            text: tile.entry.timeText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.24)
            font.pixelSize: 11
        }
    }
}
