pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Core
import Solvanto.Home

// The category's filter rows in a faint rounded box. Choosing a filter
// updates the rows and their items in place, so the focused item stays.
Item {
    id: bar
    objectName: "filterBar"

    required property HomePageState homeState
    readonly property int rowCount: homeState.filterRows.count

    implicitHeight: rowCount > 0 ? box.height + Theme.spaceS : 0
    visible: rowCount > 0

    Rectangle {
        id: box
        x: Theme.spaceS
        y: Theme.spaceXS
        width: bar.width - 2 * Theme.spaceS
        height: rows.height + 2 * Theme.spaceS
        radius: Theme.radiusL
        color: Theme.fillFaint

        Column {
            id: rows
            x: Theme.spaceL
            y: Theme.spaceS
            width: box.width - 2 * Theme.spaceL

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
