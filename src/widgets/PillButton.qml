import QtQuick
import Solvanto.Core

// A button of one line: an optional icon (a Material icon's ligature, as
// IconText draws it) beside an optional label, centred on a rounded ground.
// It is a TVFocusable: the arrow keys reach it, the focus frame and glow are
// the tile's, and OK, Enter or a click emit `tapped`, then `activated` while
// the button is active. `look` picks the ground and the label's colour:
//   "filled"    the accent, white label (play, update)
//   "selected"  the accent, white label: the chosen chip or tab
//   "plain"     faint white, a softer label: a chip or tab not chosen
//   "outlined"  faint white inside a light outline, white label
//   "light"     white, black label
//   "flat"      no ground: an icon or a word on its own
// An inactive button (`active: false`) keeps the focus but draws only a faint
// outline and a grey label, and does not emit `activated`.
//
//     PillButton { icon: "play_arrow"; text: qsTr("立即播放"); look: "filled"
//                  onActivated: state.play() }
//
// Without a size it takes its content's size plus the paddings and the frame;
// with one, the content is centred and a long label is cut with "…". The
// ground is a pill unless `radius` says otherwise.
TVFocusable {
    id: button

    property string text
    property string icon
    property string look: "plain"
    property bool active: true
    property real fontSize: Theme.bodySize
    property bool bold: false
    property real iconSize: Theme.headingSize
    property real horizontalPadding: Theme.spaceL
    property real verticalPadding: Theme.spaceS
    property real spacing: Theme.iconGap
    property real radius: groundRect.height / 2
    // The look's colours, each open to a button of its own.
    property color fillColor: !active || look === "flat" ? "transparent"
            : look === "filled" || look === "selected" ? Theme.accent
            : look === "light" ? Theme.primaryText
            : Theme.fill
    property color borderColor: !active ? Theme.borderFaint : Theme.borderStrong
    property real borderWidth: !active || look === "outlined" ? 1 : 0
    property color textColor: !active ? Theme.mutedText
            : look === "light" ? Theme.inverseText
            : look === "plain" ? Theme.bodyText
            : Theme.primaryText
    // The ground, the whole of what the button draws while it is not focused.
    readonly property Item ground: groundRect

    readonly property bool hasIcon: icon !== ""
    readonly property bool hasText: text !== ""

    signal activated()

    focusScale: Theme.focusScale
    // The ground holds all the content: no clipping layer needed.
    clipContent: false
    Accessible.name: text
    implicitWidth: (hasIcon ? iconItem.implicitWidth : 0) + (hasIcon && hasText ? spacing : 0)
                   + (hasText ? labelItem.implicitWidth : 0) + 2 * (horizontalPadding + frameWidth)
    implicitHeight: Math.max(hasIcon ? iconItem.implicitHeight : 0, hasText ? labelItem.implicitHeight : 0)
                    + 2 * (verticalPadding + frameWidth)
    onTapped: if (button.active) button.activated()

    Rectangle {
        id: groundRect
        anchors.fill: parent
        radius: button.radius
        color: button.fillColor
        border.width: button.borderWidth
        border.color: button.borderColor

        Row {
            anchors.centerIn: parent
            spacing: button.spacing

            IconText {
                id: iconItem
                objectName: "icon"
                anchors.verticalCenter: parent.verticalCenter
                visible: button.hasIcon
                name: button.icon
                size: button.iconSize
                color: button.textColor
            }
            Text {
                id: labelItem
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                visible: button.hasText
                // Cut to the room inside the paddings when the button is narrower.
                width: Math.max(0, Math.min(implicitWidth, groundRect.width - 2 * button.horizontalPadding
                                            - (button.hasIcon ? iconItem.implicitWidth + button.spacing : 0)))
                text: button.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: button.textColor
                font.pixelSize: button.fontSize
                font.bold: button.bold
            }
        }
    }
}
