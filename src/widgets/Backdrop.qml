import QtQuick
import Solvanto

// A picture behind a whole screen: it covers the box, top-aligned and centred,
// and is cut at the box's edges.
//
// It is decoded no wider than the box and never enlarged. Image's own crop mode
// with a sourceSize would first scale a small poster up to cover the screen and
// keep all of it: a 300×420 poster became a 1920×2688 picture, 20 MB in memory
// and 20 MB more as a texture, of which 1920×1080 was seen. Here the picture
// keeps its own size (or the box's width, when it is wider) and is stretched
// when drawn.
//
//     Backdrop { anchors.fill: parent; source: title.pic; opacity: 0.2 }
Item {
    id: backdrop

    property url source

    clip: true

    Image {
        id: picture
        objectName: "backdropPicture"

        // Large enough to cover the box in both directions.
        readonly property real coverScale: Math.max(backdrop.width / Math.max(1, implicitWidth),
                                                    backdrop.height / Math.max(1, implicitHeight))

        x: Math.round((backdrop.width - width) / 2)
        width: implicitWidth * coverScale
        height: implicitHeight * coverScale
        visible: status === Image.Ready
        // Not before the box has its width: the picture would be decoded whole.
        source: backdrop.width > 0 ? backdrop.source : ""
        asynchronous: true
        // Stretch, the default fill mode, only ever scales down to a sourceSize.
        // At the pixels the box fills on screen.
        sourceSize.width: Math.ceil(backdrop.width * DisplayScale.factor)
    }
}
