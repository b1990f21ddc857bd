import QtQuick
import Solvanto.Core
import Solvanto.Detail

// The selected source's episodes, 12 px apart, scrolling vertically. Up to
// a few hundred, they flow left to right and wrap, each button as wide as its
// name and at least 0.1 H, which a fixed-cell grid cannot do, so the flow
// builds them all. A longer list (a daily show, a broken answer) would take
// seconds to build that way: it becomes a grid of equal cells that builds
// only the rows in reach.
Item {
    id: grid

    required property DetailPageState detailState
    property real unitH: 1080
    // Room for a focused button to grow without being cut.
    readonly property real growRoom: 8
    readonly property int flowLimit: 300

    // The episode of the watch history, in the source it was watched in.
    function isLastWatched(index: int): bool {
        return grid.detailState.sourceIndex === grid.detailState.lastSourceIndex
                && index === grid.detailState.lastEpisodeIndex
    }

    Loader {
        anchors.fill: parent
        sourceComponent: grid.detailState.episodes.count > grid.flowLimit ? cellGrid : flowGrid
    }

    // The linter cannot see this file's ids inside the inline components
    // below unless the file is `pragma ComponentBehavior: Bound`, which on
    // Qt 6.4 stops the Loader from creating them: the id check is off in there.
    // qmllint disable unqualified
    Component {
        id: flowGrid

        Flickable {
            clip: true
            contentWidth: width
            contentHeight: flow.height + 2 * grid.growRoom
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds

            Flow {
                id: flow
                x: grid.growRoom
                y: grid.growRoom
                width: parent.width - 2 * grid.growRoom
                spacing: Theme.tileGap

                Repeater {
                    model: grid.detailState.episodes

                    EpisodeButton {
                        required property int index

                        objectName: "episode" + index
                        lastWatched: grid.isLastWatched(index)
                        unitH: grid.unitH
                        maxWidth: flow.width
                        onTapped: grid.detailState.playEpisode(index)
                    }
                }
            }
        }
    }

    Component {
        id: cellGrid

        GridView {
            id: cells
            clip: true
            leftMargin: grid.growRoom
            topMargin: grid.growRoom
            bottomMargin: grid.growRoom
            cellWidth: Math.round(grid.unitH * 0.1) + Theme.tileGap
            cellHeight: Math.round(grid.unitH * 0.05) + Theme.tileGap
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: false
            // No current item: it would take the focus from the tile that has it.
            currentIndex: -1
            // The next row exists before the focus moves down to it.
            cacheBuffer: cellHeight * 2
            model: grid.detailState.episodes

            delegate: Item {
                id: cell

                required property int index
                required property string name

                width: cells.cellWidth
                height: cells.cellHeight

                EpisodeButton {
                    objectName: "episode" + cell.index
                    lastWatched: grid.isLastWatched(cell.index)
                    name: cell.name
                    unitH: grid.unitH
                    maxWidth: cells.cellWidth - Theme.tileGap
                    onTapped: grid.detailState.playEpisode(cell.index)
                }
            }
        }
    }
    // qmllint enable unqualified
}
