pragma ComponentBehavior: Bound
import QtQuick
import Solvanto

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
        spacing: 12

        Repeater {
            model: tabs.detailState.sources

            TVFocusable {
                id: tab

                required property int index
                required property string label
                readonly property bool selected: index === tabs.detailState.sourceIndex

                objectName: "sourceTab" + index
                width: tabLabel.implicitWidth + 46
                height: tabs.tabHeight
                focusScale: 1.1
                borderRadius: 20
                clipContent: false
                onTapped: tabs.detailState.selectSource(index)
                Accessible.name: tab.label

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: tab.selected ? Theme.primary : Qt.rgba(1, 1, 1, 0.1)

                    Text {
                        id: tabLabel
                        objectName: "label"
                        anchors.centerIn: parent
                        text: tab.label
                        textFormat: Text.PlainText
                        color: tab.selected ? "white" : "#BDBDBD"
                        font.pixelSize: tabs.fontSize
                    }
                }
            }
        }
    }
}
