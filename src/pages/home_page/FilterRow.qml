pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Core

// One filter: its title, then "全部" and the options in a line that scrolls
// sideways when it is wider than the room left.
Item {
    id: filterRow

    // Roles of the filter rows' model.
    required property string title
    required property string kind
    required property KeyedListModel items

    signal chosen(string kind, string value)

    objectName: "filterRow_" + kind
    height: line.height + 6

    Text {
        id: titleText
        anchors.verticalCenter: line.verticalCenter
        text: qsTr("%1：").arg(filterRow.title)
        textFormat: Text.PlainText
        color: Theme.mutedText
        font.pixelSize: Theme.bodySize
    }

    // Only the choices in sight (and one past either end, for the arrows) exist:
    // a row's delegates cost nothing for the options a server may list beyond them.
    ListView {
        id: line
        x: titleText.width
        y: 3
        width: filterRow.width - x
        height: Math.ceil(chipText.height) + 12
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        keyNavigationEnabled: false
        // No current item: it would take the focus from the tile that has it.
        currentIndex: -1
        cacheBuffer: 200
        model: filterRow.items

        delegate: FilterItem {
            objectName: "filterItem_" + filterRow.kind + "_" + label
            onActivated: filterRow.chosen(filterRow.kind, value)
        }
    }

    // The height of a choice's text, for the line's height before any choice exists.
    FontMetrics {
        id: chipText
        font.pixelSize: Theme.bodySize
    }
}
