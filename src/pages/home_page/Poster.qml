import QtQuick
import Solvanto

// A card's poster panel: the picture covering a dark rounded panel, a pulse
// while it loads, a crossed-out picture when there is none, and the remarks
// over its bottom edge.
RoundedPanel {
    id: panel

    property string source
    property string remarks

    radius: 8
    color: "#212121"

    Image {
        id: image
        anchors.fill: parent
        source: panel.source
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        // Decoded at the size shown, not at the file's.
        sourceSize: Qt.size(Math.ceil(panel.width), Math.ceil(panel.height))
    }

    PulseIndicator {
        anchors.centerIn: parent
        visible: image.status === Image.Loading
        color: Theme.primary
        size: 30
        duration: 1000
    }

    IconText {
        objectName: "posterMissing"
        anchors.centerIn: parent
        visible: image.status === Image.Error || image.status === Image.Null
        name: "image_not_supported"
        size: 40
        color: Theme.grey
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: remarksText.implicitHeight + 20
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.9) }
        }

        Text {
            id: remarksText
            x: 10
            y: 10
            width: parent.width - 20
            horizontalAlignment: Text.AlignHCenter
            text: panel.remarks
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.amber
            font.pixelSize: 14
            font.bold: true
        }
    }
}
