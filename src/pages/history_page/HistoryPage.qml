pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.History

// The watch-history screen: the titles watched, newest first, as a grid of
// poster tiles; a tile reopens its title's detail screen, and the history is
// read again when that screen closes.
SavedTitlesScreen {
    id: page
    objectName: "historyPage"

    readonly property alias historyState: pageState

    heading: qsTr("观看历史")
    countText: pageState.countText
    emptyText: qsTr("暂无观看历史")
    loading: pageState.isLoading
    count: pageState.count
    gridName: "historyGrid"
    model: pageState.tiles

    HistoryPageState {
        id: pageState
    }

    Component.onCompleted: pageState.loadHistory()

    // Called by the navigation stack when the screen above this one closed:
    // titles watched meanwhile move to the front with their new progress.
    function screenRevealed() {
        pageState.loadHistory()
    }

    sideFooter: PillButton {
        objectName: "clearButton"
        visible: pageState.count > 0
        look: "flat"
        fillColor: Theme.fillSubtle
        textColor: Theme.mutedText
        radius: Theme.radiusM
        horizontalPadding: Theme.tileGap
        verticalPadding: Theme.iconGap
        spacing: 6
        icon: "delete"
        iconSize: 20
        text: qsTr("清空历史")
        onTapped: pageState.clearHistory()
    }

    delegate: Item {
        id: cell

        required property string titleId
        required property string name
        required property string pic
        required property string episodeName
        required property string timeText
        required property real progress

        width: page.cellWidth
        height: page.cellHeight

        TitleCard {
            objectName: "historyTile"
            width: cell.width - 20
            height: cell.height - 30
            look: "history"
            titleId: cell.titleId
            name: cell.name
            pic: cell.pic
            caption: cell.episodeName
            subtitle: cell.timeText
            progress: cell.progress
            onOpened: titleId => page.navigation?.openDetail(titleId)
        }
    }
}
