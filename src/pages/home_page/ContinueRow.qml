pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.History

// "继续观看": the watch history's titles, newest first, as the history screen
// shows them (the episode and how far it got over the poster). OK plays the
// entry's episode at once, from where it was left. The row is absent while the
// history is empty, and is read again whenever a screen over the home screen
// closes (the player, the history screen): cards are keyed by title, so the
// focused one keeps the focus when its title moves to the front.
Column {
    id: row
    objectName: "continueRow"

    // The navigation stack the cards open the player on.
    required property var navigation
    // The history shows its newest titles here, no more.
    readonly property int maxCards: 20
    // A history card: the poster's width and the card's height.
    readonly property real cardWidth: 150
    readonly property real cardHeight: Math.round(cardWidth / 0.7) + 50

    visible: history.count > 0
    height: visible ? implicitHeight : 0

    HistoryPageState {
        id: history
        limit: row.maxCards
    }

    Component.onCompleted: history.loadHistory()

    Connections {
        target: row.navigation
        function onScreenClosed() { history.loadHistory() }
    }

    Text {
        leftPadding: Theme.spaceXL
        topPadding: Theme.spaceXL
        bottomPadding: Theme.spaceM
        text: qsTr("继续观看")
        textFormat: Text.PlainText
        color: Theme.bodyText
        font.pixelSize: Theme.headingSize
        font.bold: true
    }

    ListView {
        id: list
        objectName: "continueRow_list"
        width: row.width
        height: row.cardHeight
        orientation: ListView.Horizontal
        leftMargin: Theme.spaceL
        rightMargin: Theme.spaceL
        spacing: Theme.spaceL
        clip: false
        keyNavigationEnabled: false
        // No current item: it would take the focus from the tile that has it.
        currentIndex: -1
        // One card beyond each end exists, so the focus can move on to it.
        cacheBuffer: 2 * row.cardWidth
        model: history.tiles

        delegate: Item {
            id: cell

            required property string titleId
            required property string name
            required property string pic
            required property string episodeName
            required property string timeText
            required property real progress
            required property int sourceIndex
            required property int episodeIndex
            required property int index

            width: row.cardWidth
            height: row.cardHeight

            TitleCard {
                objectName: "continueRow_card_" + cell.index
                anchors.fill: parent
                look: "history"
                titleId: cell.titleId
                name: cell.name
                pic: cell.pic
                caption: cell.episodeName
                subtitle: cell.timeText
                progress: cell.progress
                onOpened: titleId => {
                    if (titleId)
                        row.navigation?.openPlayer(titleId, cell.sourceIndex, cell.episodeIndex)
                }
            }
        }
    }
}
