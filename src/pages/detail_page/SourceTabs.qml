pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Detail

// One tab per play source, in a row that scrolls sideways; the selected
// source's tab is red. A tab only selects: the grid below follows it. The
// tabs are few and all built at once, so the arrow keys reach every one.
Flickable {
    id: tabs

    required property DetailPageState detailState
    property real tabHeight: 48
    property real fontSize: 17
    // Room for a focused tab to grow without being cut.
    readonly property real growRoom: 6

    height: tabHeight + 2 * growRoom
    clip: true
    contentWidth: row.width + 2 * growRoom
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds

    Row {
        id: row
        x: tabs.growRoom
        y: tabs.growRoom
        spacing: Theme.tileGap

        Repeater {
            model: tabs.detailState.sources

            PillButton {
                id: tab

                required property int index
                required property string label
                readonly property bool selected: index === tabs.detailState.sourceIndex

                objectName: "sourceTab" + index
                height: tabs.tabHeight
                borderRadius: 2 * Theme.radiusL
                look: selected ? "selected" : "plain"
                textColor: selected ? Theme.primaryText : Theme.secondaryText
                text: tab.label
                fontSize: tabs.fontSize
                horizontalPadding: Theme.spaceL
                onTapped: tabs.detailState.selectSource(index)
            }
        }
    }
}
