import QtQuick
import Solvanto

// A title as a card: poster with its remarks over a name and actors line.
// The large form fills a grid tile; the small one sits in a home row.
TVFocusable {
    id: card

    property var record: ({})
    property bool isLarge: false

    focusScale: 1.1
    // The poster panel cuts itself to its rounded corners and the text stays
    // inside: a second offscreen layer per card would only cost memory.
    clipContent: false

    Column {
        width: card.width - 2 * card.frameWidth
        height: card.height - 2 * card.frameWidth

        Poster {
            width: parent.width
            height: parent.height - textBlock.height
            source: RecordText.field(card.record, "vod_pic")
            remarks: RecordText.field(card.record, "vod_remarks")
        }

        Column {
            id: textBlock
            width: parent.width
            leftPadding: 5
            topPadding: 12
            rightPadding: 5
            bottomPadding: 5
            spacing: 4

            Text {
                objectName: "cardName"
                width: textBlock.width - 10
                horizontalAlignment: Text.AlignHCenter
                text: RecordText.field(card.record, "vod_name")
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: card.isLarge ? 14 : 12
                font.bold: true
            }
            Text {
                objectName: "cardActors"
                width: textBlock.width - 10
                horizontalAlignment: Text.AlignHCenter
                text: RecordText.actors(card.record)
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, 0.54)
                font.pixelSize: card.isLarge ? 12 : 10
            }
        }
    }
}
