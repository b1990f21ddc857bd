pragma ComponentBehavior: Bound
import QtQuick
import Solvanto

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
        text: filterRow.title + "："
        textFormat: Text.PlainText
        color: Theme.grey
        font.pixelSize: Theme.bodySize
    }

    Flickable {
        id: line
        x: titleText.width
        y: 3
        width: filterRow.width - x
        height: options.height
        contentWidth: options.width
        contentHeight: options.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: options

            Repeater {
                model: filterRow.items

                FilterItem {
                    objectName: "filterItem_" + filterRow.kind + "_" + label
                    onActivated: filterRow.chosen(filterRow.kind, value)
                }
            }
        }
    }
}
