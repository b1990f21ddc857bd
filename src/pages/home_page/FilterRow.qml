import QtQuick
import Solvanto

// One filter: its title, then "全部" and the options in a line that scrolls
// sideways when it is wider than the room left.
Item {
    id: filterRow

    required property HomePageState homeState
    property int rowIndex: 0
    readonly property var row: homeState.filterRows[rowIndex] || ({ title: "", kind: "", items: [] })

    objectName: "filterRow_" + row.kind
    height: line.height + 6

    Text {
        id: title
        anchors.verticalCenter: line.verticalCenter
        text: filterRow.row.title + "："
        textFormat: Text.PlainText
        color: Theme.grey
        font.pixelSize: 14
    }

    Flickable {
        id: line
        x: title.width
        y: 3
        width: filterRow.width - x
        height: items.height
        contentWidth: items.width
        contentHeight: items.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: items

            Repeater {
                model: filterRow.row.items.length

                FilterItem {
                    required property int index
                    readonly property var item: filterRow.row.items[index] || ({ label: "", value: "", selected: false })

                    objectName: "filterItem_" + filterRow.row.kind + "_" + item.label
                    label: item.label
                    selected: item.selected
                    onActivated: filterRow.homeState.applyFilter(filterRow.row.kind, item.value)
                }
            }
        }
    }
}
