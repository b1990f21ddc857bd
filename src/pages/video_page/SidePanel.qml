pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Player

// The player's left column: logo, a way back, the title, the play sources,
// the current source's episodes and under them the option tiles, whose lists
// open over the episodes. The current source and episode are marked; a source
// starts at its first episode, an episode restarts where it was left.
Rectangle {
    id: panel

    required property VideoPageState pageState
    readonly property var title: pageState.videoDetail

    signal leaveRequested()

    color: Theme.sideFill

    // Left from a player where nothing is focused, as the key hints say: the
    // current episode's row, or the back arrow while there are no episodes.
    function focusCurrentEpisode() {
        episodeList.showCurrent()
        const row = episodeList.itemAtIndex(panel.pageState.episodeIndex) as EpisodeRow
        if (row)
            row.tile.forceActiveFocus()
        else
            backArrow.forceActiveFocus()
    }

    Column {
        id: top
        width: panel.width

        Item { width: 1; height: Theme.spaceL }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: logo.status === Image.Ready ? logo.height : fallback.implicitHeight

            Image {
                id: logo
                objectName: "logo"
                width: 100
                source: "qrc:/Solvanto/Core/assets/images/logo.png"
                fillMode: Image.PreserveAspectFit
                visible: status === Image.Ready
            }
            Text {
                id: fallback
                anchors.horizontalCenter: parent.horizontalCenter
                visible: logo.status === Image.Error
                text: "Solvanto"
                textFormat: Text.PlainText
                color: Theme.accent
                font.pixelSize: Theme.largeSize
                font.bold: true
            }
        }

        Item { width: 1; height: 4 }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "v1.9 - New Layout"
            textFormat: Text.PlainText
            color: Theme.notice
            font.pixelSize: Theme.captionSize
            font.bold: true
        }

        Item { width: 1; height: Theme.spaceL }

        Column {
            x: Theme.spaceM
            width: panel.width - 2 * Theme.spaceM

            PillButton {
                id: backArrow
                objectName: "sideBackButton"
                look: "flat"
                icon: "arrow_back"
                iconSize: 20
                width: 36 + 2 * frameWidth
                height: 36 + 2 * frameWidth
                onTapped: panel.leaveRequested()
            }

            Column {
                width: parent.width
                visible: panel.pageState.hasDetail

                Item { width: 1; height: Theme.spaceS }
                Text {
                    objectName: "sideTitle"
                    width: parent.width
                    text: panel.title.name ?? ""
                    textFormat: Text.PlainText
                    color: Theme.primaryText
                    font.pixelSize: Theme.largeSize
                    font.bold: true
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Item { width: 1; height: Theme.spaceXS }
                Text {
                    objectName: "sideInfo"
                    width: parent.width
                    text: (panel.title.remarks ?? "") + " · "
                          + (panel.title.year ?? "")
                    textFormat: Text.PlainText
                    color: Theme.mutedText
                    font.pixelSize: Theme.smallSize
                    elide: Text.ElideRight
                }
                Item { width: 1; height: Theme.spaceM }
            }
        }

        Text {
            x: Theme.spaceL
            text: qsTr("播放源")
            textFormat: Text.PlainText
            color: Theme.dimText
            font.pixelSize: Theme.bodySize
        }

        Item { width: 1; height: Theme.spaceS }

        // A handful of chips, all built at once (a lazy list would make the
        // ones beyond the edge later, out of reach of the arrow keys until then).
        Flickable {
            id: sourceList
            objectName: "sourceList"
            x: Theme.spaceM
            width: panel.width - 2 * Theme.spaceM
            height: 40
            clip: true
            contentWidth: sourceRow.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds

            Row {
                id: sourceRow

                Repeater {
                    model: panel.pageState.sources

                    SourceChip {
                        required property int index

                        objectName: "sourceChip" + index
                        current: index === panel.pageState.sourceIndex
                        onTapped: panel.pageState.switchSource(index)
                    }
                }
            }
        }

        Item { width: 1; height: Theme.spaceL }

        Text {
            x: Theme.spaceL
            text: qsTr("选集")
            textFormat: Text.PlainText
            color: Theme.primaryText
            font.pixelSize: Theme.mediumSize
            font.bold: true
        }

        Item { width: 1; height: Theme.spaceS }
    }

    ListView {
        id: episodeList
        objectName: "episodeList"
        x: Theme.spaceS
        anchors.top: top.bottom
        // As tall as its episodes, up to the room above the option tiles,
        // which follow right under it: Down from the last episode reaches them.
        height: Math.min(contentHeight, panel.height - top.height - optionsRow.height - 2 * Theme.spaceM)
        width: panel.width - 2 * Theme.spaceS
        clip: true
        cacheBuffer: 400
        keyNavigationEnabled: false
        // No current item: it would take the focus from the tile that has it.
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        model: panel.pageState.episodes

        delegate: EpisodeRow {
            required property int index

            objectName: "episodeRow" + index
            width: episodeList.width
            current: index === panel.pageState.episodeIndex
            onTapped: panel.pageState.playEpisode(index)
        }

        // The playing episode is in view, also after a switch.
        function showCurrent() {
            if (count > 0)
                positionViewAtIndex(panel.pageState.episodeIndex, ListView.Contain)
        }
        onCountChanged: showCurrent()
        // The title and sources above settle after the episodes arrive, and
        // the list shrinks: the row must be brought back into view.
        onHeightChanged: showCurrent()
        Connections {
            target: panel.pageState
            function onEpisodeIndexChanged() { episodeList.showCurrent() }
        }
    }

    OptionsRow {
        id: optionsRow
        objectName: "optionsRow"
        x: Theme.spaceS
        anchors.top: episodeList.bottom
        anchors.topMargin: Theme.spaceM
        options: panel.pageState.options
    }

    OptionList {
        id: optionList
        objectName: "optionList"
        x: Theme.spaceS
        width: panel.width - 2 * Theme.spaceS
        anchors.bottom: optionsRow.top
        anchors.bottomMargin: Theme.spaceXS
        z: 5
        visible: false
        options: panel.pageState.options
    }

    // The focus goes into a list as it opens, follows its highlight, and
    // returns to the tile that opened it when it closes.
    Connections {
        target: panel.pageState.options
        function onOpenListChanged() {
            const open = panel.pageState.options.openList !== PlayerOptions.NoList
            const hadFocus = optionList.activeFocus
            optionList.visible = open
            if (open)
                optionList.focusChoice()
            else if (hadFocus)
                optionsRow.opener.forceActiveFocus()
        }
        function onChoiceIndexChanged() {
            if (optionList.activeFocus)
                optionList.focusChoice()
        }
    }
}
