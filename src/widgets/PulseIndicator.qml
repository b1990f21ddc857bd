import QtQuick
import Solvanto.Core

// Loading indicator: a disc that grows from nothing while it fades out.
Item {
    id: indicator

    property color color: Theme.accent
    property real size: 50
    property int duration: 1000

    property real phase

    implicitWidth: size
    implicitHeight: size

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: indicator.duration
        easing.type: Easing.InOutQuad
        loops: Animation.Infinite
        running: indicator.visible
    }

    Rectangle {
        anchors.centerIn: parent
        width: indicator.size
        height: indicator.size
        radius: width / 2
        color: indicator.color
        scale: indicator.phase
        opacity: 1 - indicator.phase
    }
}
