pragma ComponentBehavior: Bound
import QtQuick
import Solvanto

// The category's filter rows in a faint rounded box. Choosing a filter
// updates the rows and their items in place, so the focused item stays.
Item {
    id: bar
    objectName: "filterBar"

    required property HomePageState homeState
    readonly property int rowCount: homeState.filterRows.count

    implicitHeight: rowCount > 0 ? box.height + 10 : 0
    visible: rowCount > 0

    Rectangle {
        id: box
        x: 10
        y: 5
        width: bar.width - 20
        height: rows.height + 20
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.02)

        Column {
            id: rows
            x: 20
            y: 10
            width: box.width - 40

            Repeater {
                model: bar.homeState.filterRows

                FilterRow {
                    width: rows.width
                    onChosen: (kind, value) => bar.homeState.applyFilter(kind, value)
                }
            }
        }
    }
}
