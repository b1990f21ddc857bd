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
// must be the colour of the screen beneath.
//
//     Backdrop { anchors.fill: parent; source: title.pic; brightness: 0.2 }
RoundedPicture {
    objectName: "backdropPicture"
    radius: 0
    topAligned: true
}
