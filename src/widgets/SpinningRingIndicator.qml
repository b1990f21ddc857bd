import QtQuick
import Solvanto.Core

// Loading indicator: an open ring turning. The ring is painted once; only
// its rotation animates, on the render thread.
Item {
    id: indicator

    property color color: Theme.accent
    property real size: 30
    property real lineWidth: 3
    property int duration: 1200

    implicitWidth: size
    implicitHeight: size

    Canvas {
        id: ring
        anchors.centerIn: parent
        width: indicator.size
        height: indicator.size

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = indicator.color
            ctx.lineWidth = indicator.lineWidth
            ctx.lineCap = "round"
            const r = (Math.min(width, height) - indicator.lineWidth) / 2
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, Math.PI)
            ctx.stroke()
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: indicator.duration
            loops: Animation.Infinite
            running: indicator.visible
        }
    }

    onColorChanged: ring.requestPaint()
    onLineWidthChanged: ring.requestPaint()
}
