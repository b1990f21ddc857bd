pragma ComponentBehavior: Bound
import QtQuick
import Solvanto

// The selected source's episodes, flowing left to right and wrapping, 12 px
// apart; scrolls vertically. Buttons are as wide as their names, at least
// 0.1 H, which a fixed-cell grid cannot do: the flow builds them all.
Flickable {
    id: grid

    required property DetailPageState detailState
    property real unitH: 1080
    // Room for a focused button to grow without being cut.
    readonly property real growRoom: 8

    clip: true
    contentWidth: width
    contentHeight: flow.height + 2 * growRoom
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds

    Flow {
        id: flow
        x: grid.growRoom
        y: grid.growRoom
        width: grid.width - 2 * grid.growRoom
        spacing: 12

        Repeater {
            model: grid.detailState.episodes

            EpisodeButton {
                required property int index

                objectName: "episode" + index
                unitH: grid.unitH
                maxWidth: flow.width
                onTapped: grid.detailState.playEpisode(index)
            }
        }
    }
}
