// The layer creates its effect in this file's context, so the effect may use
// the file's ids as a bound component.
pragma ComponentBehavior: Bound

import QtQuick
import Solvanto.Core

// A filled panel whose content is cut to its rounded corners, e.g. a poster
// that covers it. The software renderer has no shaders: it cuts to the
// rectangle there.
Rectangle {
    id: panel

    // The content already has the panel's corners (a RoundedPicture and pieces
    // drawn with the panel's radius): the panel cuts it to its rectangle on
    // every renderer. An offscreen layer per panel cost each card a texture
    // and a render pass of its own on OpenGL, for the same pixels.
    property bool contentRounded: false
    default property alias content: holder.data
    // Drawn over the content without the cut, e.g. an animated indicator in the
    // middle: it would otherwise draw the whole layer again at every frame.
    property alias overlay: overlayHolder.data

    radius: Theme.radiusM

    Item {
        id: holder

        readonly property bool rounded: !panel.contentRounded && panel.GraphicsInfo.api !== GraphicsInfo.Software

        anchors.fill: parent
        clip: !rounded
        layer.enabled: rounded
        layer.smooth: true
        // At the pixels it fills on screen, not its logical size.
        layer.textureSize: Qt.size(Math.ceil(width * DisplayScale.factor), Math.ceil(height * DisplayScale.factor)) // qmllint disable type
        layer.effect: ShaderEffect {
            property variant source
            readonly property size itemSize: Qt.size(width, height)
            readonly property real radius: panel.radius

            fragmentShader: "qrc:/Solvanto/Widgets/shaders/rounded_clip.frag.qsb"
        }
    }

    Item {
        id: overlayHolder
        anchors.fill: parent
    }
}
