import QtQuick
import Solvanto.Core
import Solvanto.Platform
import Solvanto.Widgets
import Solvanto.Player

// The progress panel of a video-player stream: the bar with position and
// duration, then the buttons. It redraws with every notification of the
// player; seeks go relative to the position it last showed.
Item {
    id: panel

    required property VideoPageState pageState
    property bool clickable: true

    readonly property VideoPlayer player: pageState.player
    readonly property real shownPosition: player ? player.position : 0
    readonly property real shownDuration: player ? player.duration : 0
    readonly property bool playing: player ? player.isPlaying : false
    readonly property bool severalEpisodes: pageState.episodes.count > 1
    // Nearly opaque: the panel floats over the picture and must read as a box.
    readonly property color panelFill: Qt.rgba(0, 0, 0, 0.85)
    // The faint red glow under the filled part of the bar.
    readonly property color fillGlow: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)

    implicitHeight: column.height + 2 * Theme.tileGap

    function focusBar() {
        bar.forceActiveFocus()
    }

    // At the end of an episode with another after it, the focus waits on
    // "next episode"; nothing starts by itself.
    Connections {
        target: panel.pageState
        function onEpisodeEndedChanged() {
            if (panel.pageState.episodeEnded && panel.pageState.hasNextEpisode && nextButton.visible)
                nextButton.forceActiveFocus()
        }
        // So does the start of the ending, when the title's ending length is set.
        function onEndingStarted() {
            if (nextButton.visible)
                nextButton.forceActiveFocus()
        }
    }

    SoftShadow {
        look: "panel"
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusXL
        color: panel.panelFill
        border.width: 1
        border.color: Theme.borderFaint
    }

    Column {
        id: column
        x: Theme.spaceL
        y: Theme.tileGap
        width: panel.width - 2 * Theme.spaceL

        // Left and Right on the bar seek; they never reach the tile or the
        // arrow navigation. Every key here shows the controls.
        Item {
            width: parent.width
            height: bar.height

            Keys.onPressed: event => {
                event.accepted = panel.pageState.barKeyPressed(event.key, panel.shownPosition)
            }
            Keys.onReleased: event => {
                panel.pageState.resetHideTimer()
                event.accepted = false
            }

            TVFocusable {
                id: bar
                objectName: "progressBar"
                width: parent.width
                height: barContent.height + 6
                focusScale: 1.0
                clickable: panel.clickable
                onTapped: {
                    panel.pageState.togglePlayPause()
                    panel.pageState.resetHideTimer()
                }

                Item {
                    id: barContent
                    width: parent.width
                    height: times.height + 6 + track.height + 10

                    Item {
                        id: times
                        x: Theme.spaceS
                        y: Theme.spaceXS
                        width: parent.width - 2 * Theme.spaceS
                        height: positionText.implicitHeight

                        Text {
                            id: positionText
                            objectName: "positionText"
                            text: panel.pageState.formatDuration(panel.shownPosition)
                            textFormat: Text.PlainText
                            color: Theme.primaryText
                            font.pixelSize: Theme.smallSize
                        }
                        // The speed, while it is not the normal one.
                        Text {
                            objectName: "speedText"
                            anchors.left: positionText.right
                            anchors.leftMargin: Theme.spaceS
                            visible: text !== ""
                            text: panel.pageState.options.speedText
                            textFormat: Text.PlainText
                            color: Theme.notice
                            font.pixelSize: Theme.smallSize
                            font.bold: true
                        }
                        // The end of the episode, said once, between the two times.
                        Text {
                            objectName: "episodeEndedText"
                            anchors.centerIn: parent
                            visible: panel.pageState.episodeEnded || panel.pageState.endingNotice
                            text: panel.pageState.episodeEnded ? qsTr("本集已播完") : qsTr("即将跳过片尾")
                            textFormat: Text.PlainText
                            color: Theme.notice
                            font.pixelSize: Theme.bodySize
                            font.bold: true
                        }
                        Text {
                            objectName: "durationText"
                            anchors.right: parent.right
                            text: panel.pageState.formatDuration(panel.shownDuration)
                            textFormat: Text.PlainText
                            color: Theme.dimText
                            font.pixelSize: Theme.smallSize
                        }
                    }

                    Rectangle {
                        id: track
                        x: Theme.spaceS
                        anchors.top: times.bottom
                        anchors.topMargin: 6
                        width: parent.width - 2 * Theme.spaceS
                        height: 4
                        radius: 2
                        color: Theme.fill

                        // A faint red glow under the filled part.
                        Rectangle {
                            x: -1
                            y: -1
                            width: fill.width > 0 ? fill.width + 2 : 0
                            height: 6
                            radius: 3
                            color: panel.fillGlow
                        }
                        Rectangle {
                            id: fill
                            objectName: "progressFill"
                            width: track.width * panel.pageState.progressFraction(panel.shownPosition,
                                                                                  panel.shownDuration)
                            height: 4
                            radius: 2
                            color: Theme.accent
                        }
                    }
                }
            }
        }

        Item { width: 1; height: Theme.iconGap }

        Row {
            objectName: "controlRow"
            anchors.horizontalCenter: parent.horizontalCenter

            ControlIcon {
                objectName: "previousButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: panel.severalEpisodes
                icon: "skip_previous"
                isEnabled: panel.pageState.episodeIndex > 0
                clickable: panel.clickable
                onActivated: {
                    panel.pageState.playEpisode(panel.pageState.episodeIndex - 1)
                    panel.pageState.resetHideTimer()
                }
            }
            Item { width: Theme.spaceM; height: 1 }
            ControlIcon {
                objectName: "rewindButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: "fast_rewind"
                clickable: panel.clickable
                onActivated: {
                    panel.pageState.seekFrom(panel.shownPosition, -15)
                    panel.pageState.resetHideTimer()
                }
            }
            Item { width: Theme.spaceM; height: 1 }
            ControlIcon {
                objectName: "playPauseButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: panel.playing ? "pause_circle_filled" : "play_circle_filled"
                isLarge: true
                clickable: panel.clickable
                onActivated: {
                    panel.pageState.togglePlayPause()
                    panel.pageState.resetHideTimer()
                }
            }
            Item { width: Theme.spaceM; height: 1 }
            ControlIcon {
                objectName: "fastForwardButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: "fast_forward"
                clickable: panel.clickable
                onActivated: {
                    panel.pageState.seekFrom(panel.shownPosition, 15)
                    panel.pageState.resetHideTimer()
                }
            }
            Item { width: Theme.spaceM; height: 1 }
            ControlIcon {
                id: nextButton
                objectName: "nextButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: panel.severalEpisodes
                icon: "skip_next"
                isEnabled: panel.pageState.episodeIndex < panel.pageState.episodes.count - 1
                clickable: panel.clickable
                onActivated: {
                    panel.pageState.playEpisode(panel.pageState.episodeIndex + 1)
                    panel.pageState.resetHideTimer()
                }
            }
            Item { width: 25; height: 1 }
            ControlIcon {
                objectName: "fullScreenButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: panel.pageState.isFullScreen ? "fullscreen_exit" : "fullscreen"
                clickable: panel.clickable
                onActivated: panel.pageState.toggleFullScreen()
            }
        }
    }
}
