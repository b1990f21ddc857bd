pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// One row of the home section: its title over a sideways list of small cards.
Column {
    id: row

    // Roles of the home rows' model.
    required property string title
    required property KeyedListModel titles
    // The navigation stack the cards open their titles on.
    property var navigation

    // Whether the cards just past the visible ones are built too.
    property bool buildAhead: true

    Text {
        leftPadding: Theme.spaceXL
        topPadding: Theme.spaceXL
        bottomPadding: Theme.spaceM
        text: row.title
        textFormat: Text.PlainText
        color: Theme.bodyText
        font.pixelSize: Theme.headingSize
        font.bold: true
    }

    ListView {
        id: list
        objectName: row.objectName + "_list"
        width: row.width
        height: 220
        orientation: ListView.Horizontal
        leftMargin: Theme.spaceL
        rightMargin: Theme.spaceL
        clip: false
        keyNavigationEnabled: false
        // No current item: it would take the focus from the tile that has it.
        currentIndex: -1
        // One card beyond each end exists, so the focus can move on to it.
        cacheBuffer: row.buildAhead ? 600 : 0
        model: row.titles

        delegate: Item {
            id: cell

            required property string titleId
            required property string name
            required property string pic
            required property string remarks
            required property string actors
            required property int index

            width: 300
            height: list.height

            TitleCard {
                objectName: row.objectName + "_card_" + cell.index
                x: Theme.spaceS
                width: 280
                height: cell.height
                look: "row"
                name: cell.name
                pic: cell.pic
                titleId: cell.titleId
                remarks: cell.remarks
                subtitle: cell.actors
                onOpened: titleId => row.navigation?.openDetail(titleId)
            }
        }
    }
}
