import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Player

// The player area, bottom to top: the picture (video player or web page) or
// the loading view; a layer that shows the controls on any click; the
// announcement strip; the progress panel and the back button, which fade out
// three seconds after the last key or click. Every key that reaches the area
// shows the controls again; OK toggles play/pause.
FocusScope {
    id: area

    required property VideoPageState pageState
    readonly property bool videoEngine: !pageState.isLoading && pageState.useVideoPlayer

    clip: true

    // Down from a player where nothing is focused, as the key hints say.
    function focusProgressBar() {
        progressPanel.focusBar()
    }

    Keys.onPressed: event => {
        event.accepted = area.pageState.areaKeyPressed(event.key, event.isAutoRepeat)
    }
    Keys.onReleased: event => {
        area.pageState.resetHideTimer()
        event.accepted = false
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // The picture. Showing the player here is what lets it load its stream,
    // so the view holds it from the moment it exists, under the spinner.
    VideoPicture {
        objectName: "videoView"
        anchors.fill: parent
        visible: area.pageState.picturePlayer !== null
        player: area.pageState.picturePlayer
    }

    FadingCubeIndicator {
        objectName: "playerSpinner"
        anchors.centerIn: parent
        visible: area.videoEngine && !area.pageState.playerReady && !area.pageState.playFailed
    }

    // An episode that cannot play says so instead of spinning for ever; the
    // side panel and the back button stay in reach for another choice.
    Column {
        objectName: "playFailedView"
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spaceXXL
        spacing: Theme.spaceS
        visible: !area.pageState.isLoading && area.pageState.playFailed

        Text {
            objectName: "playFailedText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("视频加载失败")
            textFormat: Text.PlainText
            color: Theme.primaryText
            font.pixelSize: Theme.largeSize
            font.bold: true
        }
        Text {
            objectName: "playFailedEpisode"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: text !== ""
            text: area.pageState.episodeName
            textFormat: Text.PlainText
            color: Theme.primaryText
            font.pixelSize: Theme.bodySize
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
        }
    }

    // The web view is made only while a web episode plays. On X11 the page
    // runs in a helper process that ends with the episode, so the web engine's
    // memory goes with it; elsewhere it is shown in this process.
    readonly property bool pageInHelper: Qt.platform.pluginName === "xcb"
    Loader {
        id: webLoader
        objectName: "webView"
        anchors.fill: parent
        active: !area.pageState.useVideoPlayer && area.pageState.webUrl !== ""
        source: area.pageInHelper ? "WebEpisodeWindow.qml" : "WebEpisode.qml"
    }
    Binding {
        target: webLoader.item
        when: webLoader.status === Loader.Ready
        property: "url"
        value: area.pageState.webUrl
    }
    // The helper's window hides what the scene draws over the page, so the
    // controls on top are cut out of it while they show.
    Binding {
        target: webLoader.item
        when: area.pageInHelper && webLoader.status === Loader.Ready
        property: "covers"
        value: [marquee, backButton.activeFocus ? backButtonFocused : backButton.disc]
    }
    Connections {
        target: area.pageInHelper ? webLoader.item : null
        ignoreUnknownSignals: true
        function onClicked() { area.pageState.resetHideTimer() }
    }

    LoadingView {
        objectName: "loadingView"
        anchors.centerIn: parent
        visible: area.pageState.isLoading
    }

    // A click anywhere shows the controls; it still reaches what lies beneath.
    Item {
        anchors.fill: parent
        TapHandler {
            gesturePolicy: TapHandler.DragThreshold
            onTapped: area.pageState.resetHideTimer()
        }
    }

    Loader {
        id: marquee
        objectName: "marquee"
        width: parent.width
        active: area.pageState.appNotice !== ""
        // The linter cannot see this file's ids inside the inline component
        // below unless the file is `pragma ComponentBehavior: Bound`, which on
        // Qt 6.4 stops the Loader from creating it: the id check is off in there.
        // qmllint disable unqualified
        sourceComponent: Marquee {
            text: area.pageState.appNotice
        }
        // qmllint enable unqualified
    }

    // The controls: transparent while hidden, yet still reachable with the
    // arrows, whose key events then bring them back.
    Item {
        id: controls
        objectName: "playerControls"
        anchors.fill: parent
        opacity: area.pageState.showControls ? 1 : 0

        Behavior on opacity { NumberAnimation { duration: Theme.fadeDuration } }

        ProgressPanel {
            id: progressPanel
            objectName: "progressPanel"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: Theme.spaceXXL
            anchors.rightMargin: Theme.spaceXXL
            anchors.bottomMargin: Theme.spaceL
            visible: area.videoEngine && area.pageState.player !== null
            pageState: area.pageState
            clickable: area.pageState.showControls
        }

        // Where the focused back button draws: grown, with its frame and glow.
        Item {
            id: backButtonFocused
            x: backButton.x - 22
            y: backButton.y - 22
            width: backButton.width + 44
            height: backButton.height + 44
            visible: backButton.visible
        }

        PlayerBackButton {
            id: backButton
            objectName: "playerBackButton"
            x: Theme.spaceL
            y: 50
            visible: !area.pageState.isLoading
            clickable: area.pageState.showControls
            onTapped: area.pageState.backButton()
        }
    }
}
