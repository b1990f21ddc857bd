import QtQuick
import QtQuick.Controls
import Solvanto.Core
import Solvanto.Player

// The player screen: the side panel with the title, its sources and episodes
// on the left (hidden in full-screen mode), the player area on the right. It
// fetches the title again and starts the requested episode; leaving it (back
// arrow, back button, system back outside full-screen) releases the engine.
FocusScope {
    id: page
    objectName: "videoPage"

    property string titleId
    property int sourceIndex: 0
    property int episodeIndex: 0
    readonly property alias videoState: pageState
    // The stack this screen lives on.
    readonly property var navigation: StackView.view

    VideoPageState {
        id: pageState
        titleId: page.titleId
        onLeaveRequested: page.leave()
    }

    Component.onCompleted: pageState.start(page.sourceIndex, page.episodeIndex)
    // Nothing may play on once the screen is gone.
    StackView.onRemoved: pageState.disposePlayer()
    Component.onDestruction: pageState.disposePlayer()

    function leave() {
        if (page.navigation)
            page.navigation.close()
    }

    // The system back request: refused (full-screen turned off) in full-screen mode.
    function backRequested() {
        return pageState.refuseBack()
    }

    focus: true
    // A remote's media keys do what the matching controls do. With no control
    // focused, Down and Left go where the loading view's key hints say; other
    // arrows go on to the navigation stack's focus movement.
    Keys.onPressed: event => {
        if (page.Window.activeFocusItem === playerArea && page.focusByHint(event.key)) {
            event.accepted = true
            return
        }
        event.accepted = pageState.mediaKeyPressed(event.key)
    }

    // True when the key went where the hints name, whatever the screen's size.
    function focusByHint(key: int): bool {
        switch (pageState.hintTarget(key)) {
        case VideoPageState.ProgressBarTarget:
            playerArea.focusProgressBar()
            return true
        case VideoPageState.CurrentEpisodeTarget:
            sidePanel.focusCurrentEpisode()
            return true
        case VideoPageState.NothingToFocus:
            return true
        }
        return false
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    SidePanel {
        id: sidePanel
        objectName: "sidePanel"
        width: 200
        height: page.height
        visible: !pageState.isFullScreen
        pageState: pageState
        onLeaveRequested: page.leave()
    }

    PlayerArea {
        id: playerArea
        objectName: "playerArea"
        x: sidePanel.visible ? sidePanel.width : 0
        width: page.width - x
        height: page.height
        // The area listens to the keys from the start: OK pauses at once.
        focus: true
        pageState: pageState
    }
}
