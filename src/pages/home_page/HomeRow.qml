import QtQuick
import Solvanto

// One row of the home section: its title over a sideways list of small cards.
Column {
    id: row

    property string title
    property var videos: []

    signal videoActivated(var vodId)

    Text {
        leftPadding: 30
        topPadding: 30
        bottomPadding: 15
        text: row.title
        textFormat: Text.PlainText
        color: Theme.bodyText
        font.pixelSize: 24
        font.bold: true
    }

    ListView {
        id: list
        objectName: row.objectName + "_list"
        width: row.width
        height: 220
        orientation: ListView.Horizontal
        leftMargin: 20
        rightMargin: 20
        clip: false
        keyNavigationEnabled: false
        // No current item: it would take the focus from the tile that has it.
        currentIndex: -1
        // One card beyond each end exists, so the focus can move on to it.
        cacheBuffer: 600
        model: row.videos

        delegate: Item {
            required property var modelData
            required property int index

            width: 300
            height: list.height

            VideoCard {
                objectName: row.objectName + "_card_" + index
                x: 10
                width: 280
                height: parent.height
                record: modelData
                isLarge: false
                onTapped: row.videoActivated(modelData.vod_id)
            }
        }
    }
}
