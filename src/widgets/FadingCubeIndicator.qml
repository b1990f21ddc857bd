pragma ComponentBehavior: Bound

import QtQuick
import Solvanto.Core

// Loading indicator: four cubes in a square turned on its corner, folding in
// and fading out one after the other, clockwise.
Item {
    id: indicator

    property color color: Theme.accent
    property real size: 50
    property int duration: 2400

    // One clock for all cubes; each cube runs an eighth of a turn behind the last.
    property real phase

    implicitWidth: size
    implicitHeight: size

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: indicator.duration
        loops: Animation.Infinite
        running: indicator.visible
    }

    Item {
        id: square
        width: indicator.size / Math.SQRT2
        height: width
        anchors.centerIn: parent
        rotation: 45

        Repeater {
            // Clockwise from the top-left.
            model: [Qt.point(0, 0), Qt.point(1, 0), Qt.point(1, 1), Qt.point(0, 1)]

            Rectangle {
                id: cube

                required property point modelData
                required property int index

                // Where this cube is in its own cycle: hidden, folding in,
                // shown, folding away, hidden.
                readonly property real t: (indicator.phase - index * 0.125 + 1) % 1
                readonly property real foldIn: Math.min(1, Math.max(0, (t - 0.1) / 0.15))
                readonly property real foldOut: Math.min(1, Math.max(0, (t - 0.75) / 0.15))

                x: modelData.x * square.width / 2
                y: modelData.y * square.height / 2
                width: square.width / 2
                height: square.height / 2
                color: indicator.color
                opacity: foldIn * (1 - foldOut)
                transform: Scale {
                    origin.x: 0
                    origin.y: 0
                    xScale: 1 - cube.foldOut
                    yScale: cube.foldIn
                }
            }
        }
    }
}
