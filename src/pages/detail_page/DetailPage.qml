import QtQuick
import QtQuick.Controls
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Player
import Solvanto.Detail

// One title: poster, information, the source tabs and the episodes of the
// selected source. It fetches the record itself, once, when it opens; the
// play and episode buttons open the player on top of it.
FocusScope {
    id: page
    objectName: "detailPage"

    property string titleId
    readonly property alias detailState: pageState
    // The stack this screen lives on.
    readonly property var navigation: StackView.view

    DetailPageState {
        id: pageState
        titleId: page.titleId
        onPlayRequested: (titleId, sourceIndex, episodeIndex) =>
            page.navigation?.openPlayer(titleId, sourceIndex, episodeIndex)
    }

    Component.onCompleted: pageState.start()

    // Back from the player: the tile that opened it has the focus again
    // (the focus scopes kept it), and the play button follows what was watched.
    function screenRevealed() {
        pageState.loadLastWatched()
        page.forceActiveFocus()
    }

    focus: true

    // The player screen's drawing is prepared while the title is read, once a
    // run, under the background.
    PlayerScreenWarmup {}

    Rectangle {
        anchors.fill: parent
        color: Theme.screenFill
    }

    FadingCubeIndicator {
        objectName: "detailLoading"
        anchors.centerIn: parent
        visible: pageState.isLoading
    }

    Text {
        objectName: "detailFailure"
        anchors.centerIn: parent
        visible: !pageState.isLoading && !pageState.hasDetail
        text: qsTr("获取详情失败")
        textFormat: Text.PlainText
        color: Theme.primaryText
        font.pixelSize: Math.round(page.height * 0.022)
    }

    Loader {
        objectName: "detailContent"
        anchors.fill: parent
        active: !pageState.isLoading && pageState.hasDetail
        focus: true
        // The linter cannot see this file's ids inside the inline component
        // below unless the file is `pragma ComponentBehavior: Bound`, which on
        // Qt 6.4 stops the Loader from creating it: the id check is off in there.
        // qmllint disable unqualified
        sourceComponent: DetailContent {
            detailState: pageState
            onBackRequested: if (page.navigation) page.navigation.close()
        }
        // qmllint enable unqualified
    }
}
