import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// The one focusable, activatable element of every screen: buttons, cards,
// list entries and tabs are all tiles. The focused tile grows, draws a white
// frame and a white glow; OK (Select), Enter, keypad Enter or a click runs
// `tapped`. It never takes the focus by itself: the arrow keys bring it
// (SpatialNavigator), and a click leaves the focus where it is.
//
//     TVFocusable {
//         focusScale: Theme.focusScale
//         onTapped: state.open()
//         Text { text: "播放" }        // the content, 3 px inside the frame
//     }
//
// Without an explicit size the tile takes its content's size plus the frame.
Item {
    id: tile

    default property alias content: contentHolder.data
    // The size factor while focused. Item already has `scale`, hence the name.
    property real focusScale: 1.0
    property real borderRadius: Theme.radiusM
    // False skips the rounded clip (and its offscreen layer) for content that
    // already stays inside the rounded shape.
    property bool clipContent: true
    // False for a faded-out control: clicks go through to what lies beneath,
    // and OK is swallowed without activating. The key's release still travels
    // up to the screen, which shows the control again; the next OK activates.
    property bool clickable: true

    readonly property bool isFocused: activeFocus
    // Marks the item as a target of the arrow-key navigation.
    readonly property bool tvFocusable: true
    readonly property real frameWidth: 3
    // Grown by the focus, or shrinking back: pictures inside are scaled and
    // want filtering only meanwhile.
    readonly property bool enlarged: body.scale > 1.0001

    signal tapped()

    activeFocusOnTab: false
    // A screen reader announces the focused tile by its role and name; users
    // of the tile set Accessible.name to the title or the button's label.
    Accessible.role: Accessible.Button
    Accessible.focusable: true
    Accessible.focused: activeFocus
    Accessible.onPressAction: tile.tapped()
    implicitWidth: contentHolder.childrenRect.width + 2 * frameWidth
    implicitHeight: contentHolder.childrenRect.height + 2 * frameWidth
    // The grown tile paints over its neighbours, also while it shrinks back.
    z: isFocused || enlarged ? 3 : 0

    Keys.onPressed: event => {
        const activates = event.key === Qt.Key_Select || event.key === Qt.Key_Enter
                || event.key === Qt.Key_Return
        // Holding the key activates once: repeats go on like any other key.
        event.accepted = activates && !event.isAutoRepeat
        if (event.accepted && tile.clickable)
            tile.tapped()
    }

    TapHandler {
        enabled: tile.clickable
        onTapped: tile.tapped()
    }

    // Everything drawn, scaled about the centre as a paint-time transform:
    // the layout keeps the tile's own size.
    Item {
        id: body
        anchors.fill: parent
        scale: tile.isFocused ? tile.focusScale : 1

        Behavior on scale { NumberAnimation { duration: Theme.focusDuration; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.focusCurve } }

        // White, 30 % opaque, blur radius 15, spread 2, no offset; drawn only
        // while the tile is focused or fading. A shader computes it; without
        // shaders (the software renderer), a picture of it for the tile's
        // corner radius is stretched along the edges, and it waits for the
        // tile to stop growing and goes at once with the focus: repainted
        // under a tile that grows or shrinks, it was half of each frame's
        // work at 4K while the focus moved along a row.
        Loader {
            id: glow
            objectName: "focusGlow"

            readonly property bool software: tile.GraphicsInfo.api === GraphicsInfo.Software
            readonly property bool grown: Math.abs(body.scale - tile.focusScale) < 0.0001
            property real strength: tile.isFocused && (grown || !software) ? 1 : 0
            readonly property real sigma: 15 * 0.57735 + 0.5
            readonly property real spread: 2
            // The glow's reach past the tile, spread + 3 sigma rounded up: the
            // pictures' margin.
            readonly property int reach: 30

            Behavior on strength {
                // Fades in; on the software renderer it goes out at once (the
                // value before the change decides).
                enabled: !glow.software || glow.strength < 1
                NumberAnimation { duration: Theme.focusDuration; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.focusCurve }
            }

            anchors.fill: parent
            anchors.margins: -reach
            active: strength > 0
            sourceComponent: software ? glowPicture : glowShader

            // The linter cannot see this file's ids inside the inline components
            // below unless the file is `pragma ComponentBehavior: Bound`, which on
            // Qt 6.4 stops the Loader from creating them: the id check is off in there.
            // qmllint disable unqualified
            Component {
                id: glowShader

                ShaderEffect {
                    readonly property size itemSize: Qt.size(width, height)
                    readonly property size boxSize: Qt.size(body.width, body.height)
                    readonly property real radius: tile.borderRadius
                    readonly property real spread: glow.spread
                    readonly property real sigma: glow.sigma
                    readonly property real strength: 0.3

                    opacity: glow.strength
                    fragmentShader: "qrc:/Solvanto/Widgets/shaders/glow.frag.qsb"
                }
            }
            Component {
                id: glowPicture

                // Its middle is one colour, filled flat: stretched as a
                // picture it was resampled under the whole tile in each frame
                // of a focus move.
                FlatMiddleBorderImage {
                    // The corner radii the tiles use have a picture each
                    // (tools/images/make_glow.py); another takes the nearest.
                    readonly property int radius: tile.borderRadius > 22 ? 25 : tile.borderRadius > 14 ? 20 : 8

                    opacity: glow.strength
                    source: "qrc:/Solvanto/Core/assets/images/glow_" + radius + ".png"
                    border: glow.reach + radius
                }
            }
            // qmllint enable unqualified
        }

        Item {
            id: contentHolder

            // Rendered once into a texture and shown through a rounded mask.
            // The software renderer has no shaders: it clips to the rectangle.
            readonly property bool roundedClip: tile.clipContent
                    && tile.GraphicsInfo.api !== GraphicsInfo.Software
            // Drawn at the pixels it fills: the interface's scale, and while
            // grown the grown size, so the content stays sharp.
            readonly property real layerScale: DisplayScale.factor * (tile.enlarged ? Math.max(1, tile.focusScale) : 1)

            anchors.fill: parent
            anchors.margins: tile.frameWidth
            clip: tile.clipContent && !roundedClip
            layer.enabled: roundedClip
            layer.smooth: true
            // Qt.size() makes a sizeF, which QML converts to this integer size;
            // Qt 6.4's qmllint does not know that conversion.
            layer.textureSize: Qt.size(Math.ceil(width * layerScale), Math.ceil(height * layerScale)) // qmllint disable type
            // As for the glow's effect: the file cannot be bound because of the
            // glow's Loader, so qmllint cannot see the ids used here.
            // qmllint disable unqualified
            layer.effect: ShaderEffect {
                property variant source
                readonly property size itemSize: Qt.size(width, height)
                readonly property real radius: tile.borderRadius

                fragmentShader: "qrc:/Solvanto/Widgets/shaders/rounded_clip.frag.qsb"
            }
            // qmllint enable unqualified
        }

        Rectangle {
            anchors.fill: parent
            radius: tile.borderRadius
            color: "transparent"
            border.width: tile.frameWidth
            border.color: tile.isFocused ? Theme.focusFrame : Theme.focusFrameHidden

            Behavior on border.color { ColorAnimation { duration: Theme.focusDuration; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.focusCurve } }
        }
    }
}
