import QtQuick
import Solvanto.Core
import Solvanto.Player

// The scrolling line: the text twice, each followed by 500 px of space, with
// 20 px at both ends. Its state scrolls it (half a second after it is shown,
// 2 px every 40 ms, starting over at the end; a row that fits stands still).
Flickable {
    id: line

    property string text
    readonly property alias lineState: marqueeState

    interactive: false
    clip: true
    contentWidth: row.width + 2 * Theme.spaceL
    contentHeight: height
    contentX: marqueeState.offset

    MarqueeTextState {
        id: marqueeState
        objectName: "marqueeState"
        shown: line.visible
        viewWidth: line.width
        contentWidth: line.contentWidth
    }

    Row {
        id: row
        x: Theme.spaceL
        y: (line.height - height) / 2

        Text {
            objectName: "noticeText"
            text: line.text
            textFormat: Text.PlainText
            color: Theme.notice
            font.pixelSize: Theme.mediumSize
            font.bold: true
        }
        Item { width: 500; height: 1 }
        Text {
            text: line.text
            textFormat: Text.PlainText
            color: Theme.notice
            font.pixelSize: Theme.mediumSize
            font.bold: true
        }
        Item { width: 500; height: 1 }
    }
}
