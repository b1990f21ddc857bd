import QtQuick
import Solvanto

// One search result: the poster with the remarks over its bottom edge, and
// the name under it.
TVFocusable {
    id: tile

    required property var record

    focusScale: 1.1
    // The panel cuts itself to its rounded corners; no second layer needed.
    clipContent: false

    Column {
        width: parent.width
        height: parent.height

        RoundedPanel {
            width: parent.width
            height: parent.height - name.height
            color: Qt.rgba(1, 1, 1, 0.1)

            Image {
                id: poster
                anchors.fill: parent
                source: RecordText.field(tile.record, "vod_pic")
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                visible: status === Image.Ready
            }
            IconText {
                anchors.centerIn: parent
                name: "image_not_supported"
                color: Theme.grey
                size: 32
                visible: poster.status === Image.Error || poster.source.toString() === ""
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: remarks.height + 16
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
                }

                Text {
                    id: remarks
                    x: 8
                    y: 8
                    width: parent.width - 16
                    text: RecordText.field(tile.record, "vod_remarks")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 12
                    font.bold: true
                }
            }
        }

        Text {
            id: name
            objectName: "resultName"
            width: parent.width - 5
            x: 5
            topPadding: 10
            text: RecordText.field(tile.record, "vod_name")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.pixelSize: 16
        }
    }
}
