import QtQuick
import Solvanto.Widgets

// A picture behind a whole screen, darkened: it covers the box, top-aligned and
// centred, cut at the box's edges.
//
// The part that shows is cut on a worker thread at the pixels the box fills on
// screen, darkened in the picture itself and opaque, so each frame draws it as
// a plain copy. Drawn as a stretched, half-transparent Image instead, the
// software renderer scaled and blended every pixel of the screen on each
// frame: at 4K over 50 ms of the first frame. Only what shows is kept: a small
// poster is enlarged only as far as the box reaches.
//
// Darkening blends the picture with groundColor (black unless set), which
// must be the colour of the screen beneath. A scrim over it from one edge
// (fadeEdge, fadeColor, fadeMiddle) is baked in the same way; the screen draws
// the same gradient as an item only while no picture shows.
//
// Never scaled by an ancestor, it is drawn unfiltered: a plain copy.
//
//     Backdrop { anchors.fill: parent; source: title.pic; brightness: 0.2 }
RoundedPicture {
    id: backdrop
    objectName: "backdropPicture"

    readonly property bool fadesFromStart: fadeEdge === Qt.LeftEdge || fadeEdge === Qt.TopEdge

    radius: 0
    topAligned: true
    smooth: false

    Rectangle {
        objectName: "backdropScrim"
        anchors.fill: parent
        visible: backdrop.fadeEdge !== 0 && backdrop.status !== RoundedPicture.Ready
        gradient: Gradient {
            orientation: backdrop.fadeEdge === Qt.LeftEdge || backdrop.fadeEdge === Qt.RightEdge
                    ? Gradient.Horizontal : Gradient.Vertical
            GradientStop { position: 0.0; color: backdrop.fadesFromStart ? backdrop.fadeColor : "transparent" }
            GradientStop { position: 0.5; color: backdrop.fadeMiddle }
            GradientStop { position: 1.0; color: backdrop.fadesFromStart ? "transparent" : backdrop.fadeColor }
        }
    }
}
