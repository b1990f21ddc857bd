import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// An entry of an option list: its label, and a check mark on the one that
// applies now. A length entry shows the arrows that change it.
TVFocusable {
    id: entry

    // Roles of the options' model.
    required property string label
    required property bool chosen
    required property bool adjustable

    height: labelText.implicitHeight + 2 * Theme.spaceS
    focusScale: Theme.smallFocusScale
    clipContent: false
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusInner
        color: entry.chosen ? Theme.accentTintStrong : "transparent"

        IconText {
            id: leftArrow
            x: Theme.spaceXS
            anchors.verticalCenter: parent.verticalCenter
            visible: entry.adjustable
            name: "chevron_left"
            size: Theme.mediumSize
            color: Theme.dimText
        }
        Text {
            id: labelText
            objectName: "label"
            anchors.left: entry.adjustable ? leftArrow.right : parent.left
            anchors.leftMargin: entry.adjustable ? 0 : Theme.spaceS
            anchors.right: check.left
            anchors.verticalCenter: parent.verticalCenter
            text: entry.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: entry.chosen ? Theme.accent : Theme.bodyText
            font.bold: entry.chosen
            font.pixelSize: Theme.bodySize
        }
        IconText {
            id: check
            anchors.right: parent.right
            anchors.rightMargin: Theme.spaceXS
            anchors.verticalCenter: parent.verticalCenter
            name: entry.adjustable ? "chevron_right" : "check"
            visible: entry.adjustable || entry.chosen
            size: Theme.mediumSize
            color: entry.adjustable ? Theme.dimText : Theme.accent
        }
    }
}
