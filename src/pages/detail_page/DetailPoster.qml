import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// The title's poster with rounded corners over a soft dark shadow. No
// picture, no placeholder: the dark panel stays empty.
Item {
    id: poster

    property string source
    readonly property real radius: Theme.radiusL

    SoftShadow {
        look: "poster"
    }

    RoundedPanel {
        id: panel
        anchors.fill: parent
        radius: poster.radius
        contentRounded: true
        // No placeholder behind the picture: a missing one leaves the space empty.
        color: "transparent"

        RoundedPicture {
            objectName: "detailPoster"
            anchors.fill: parent
            radius: poster.radius
            source: poster.source
        }
    }
}
