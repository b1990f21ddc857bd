import QtQuick
import Solvanto.Platform

// The picture of a player. libmpv draws it through OpenGL when the scene graph
// draws with OpenGL, and with its software renderer when the scene graph draws
// without (a machine with no GPU), where OpenGL would only be emulated.
Loader {
    id: picture

    property VideoPlayer player

    // Decided once the item is in a window, whose scene graph it follows.
    active: GraphicsInfo.api !== GraphicsInfo.Unknown
    sourceComponent: GraphicsInfo.api === GraphicsInfo.Software ? softwareView : openGLView

    // qmllint disable unqualified
    Component {
        id: openGLView
        MpvVideoItem { player: picture.player }
    }
    Component {
        id: softwareView
        MpvSoftwareVideoItem { player: picture.player }
    }
    // qmllint enable unqualified
}
