import QtQuick
import Solvanto

// The title's poster with rounded corners over a soft dark shadow. No
// picture, no placeholder: the dark panel stays empty.
Item {
    id: poster

    property string source
    readonly property real radius: 10

    SoftShadow {
        look: "poster"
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
