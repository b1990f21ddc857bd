import QtQuick
import Solvanto

// The title's poster with rounded corners over a soft dark shadow. No
// picture, no placeholder: the dark panel stays empty.
Item {
    id: poster

    property string source
    readonly property real radius: 10

    // Black at 60 %, 8 px down, blur 20; painted once per size.
    Canvas {
        x: -30
        y: -30
        width: poster.width + 60
        height: poster.height + 60
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.shadowColor = Qt.rgba(0, 0, 0, 0.6)
            ctx.shadowBlur = 20
            ctx.shadowOffsetY = 8
            ctx.fillStyle = "black"
            ctx.beginPath()
            ctx.roundedRect(30, 30, poster.width, poster.height, poster.radius, poster.radius)
            ctx.fill()
        }
    }

    RoundedPanel {
        id: panel
        anchors.fill: parent
        radius: poster.radius
        // No placeholder behind the picture: a missing one leaves the space empty.
        color: "transparent"

        Image {
            objectName: "detailPoster"
            anchors.fill: parent
            source: poster.source
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            // Qt.size() makes a sizeF, which QML converts to this integer size;
            // Qt 6.4's qmllint does not know that conversion.
            sourceSize: Qt.size(Math.ceil(poster.width), Math.ceil(poster.height)) // qmllint disable type
        }
    }
}
