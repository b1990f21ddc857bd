import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// A red pill with a soft red shadow under it.
PillButton {
    id: button
    objectName: "retryButton"

    // The shadow: the accent at 30 %, the button's own.
    readonly property color shadowColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.3)

    look: "filled"
    horizontalPadding: Theme.spaceXXL
    verticalPadding: Theme.spaceM
    spacing: Theme.spaceS
    icon: "refresh"
    text: qsTr("立即重试")
    fontSize: Theme.largeSize
    bold: true

    // 5 px down, blur 10: painted once, under the pill.
    Canvas {
        x: -Theme.spaceL
        y: -Theme.spaceL
        z: -1
        width: button.ground.width + 2 * Theme.spaceL
        height: button.ground.height + 2 * Theme.spaceL
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.shadowColor = button.shadowColor
            ctx.shadowBlur = 10
            ctx.shadowOffsetY = 5
            ctx.fillStyle = Theme.accent
            ctx.beginPath()
            ctx.roundedRect(Theme.spaceL, Theme.spaceL, button.ground.width, button.ground.height,
                            button.radius, button.radius)
            ctx.fill()
        }
    }
}
