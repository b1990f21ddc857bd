import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// A title as a focusable card: the poster with its remarks over the bottom
// edge, then the name and a second line. One card for every screen; `look`
// picks the variant:
//   "row"     small card of a home row: centred texts, actors under the name
//   "grid"    large card of a category grid: same, larger type
//   "result"  search result: left-aligned name, no second line
//   "history" watch history: portrait poster (0.7) with the episode and a
//             progress strip over its bottom edge, the time watched under the name
//
// OK or a click on the card emits opened(titleId); every list hands it to
// the navigation's openDetail(). A card whose record has no id (missing, null
// or not a scalar) does nothing; 0 and "0" are ids.
//
//     TitleCard { look: "grid"; titleId: cell.titleId; name: cell.name; pic: cell.pic
//                 onOpened: titleId => navigation.openDetail(titleId) }
TVFocusable {
    id: card

    property string look: "grid"
    // The title the card stands for; empty when its record has no id.
    property string titleId
    property string name
    property string pic
    property string remarks
    // The line under the name (actors, when it was watched); hidden when empty.
    property string subtitle
    // History: the episode watched and how far (0 to 1).
    property string caption
    property real progress: 0

    readonly property bool centred: look === "row" || look === "grid"
    readonly property bool portrait: look === "history"
    // The remarks' fade at the poster's foot, darker than a scrim: yellow
    // remarks must stay legible over any poster.
    readonly property color remarksFade: Qt.rgba(0, 0, 0, 0.9)

    signal opened(string titleId)

    onTapped: if (card.titleId !== "") card.opened(card.titleId)

    focusScale: Theme.focusScale
    borderRadius: Theme.radiusM
    // The poster and what lies over it have the panel's rounded corners and
    // the texts stay inside: an offscreen layer per card would only cost memory.
    clipContent: false
    Accessible.name: card.name

    Column {
        id: layout
        width: card.width - 2 * card.frameWidth
        height: card.height - 2 * card.frameWidth

        RoundedPanel {
            id: poster
            width: layout.width
            height: card.portrait ? Math.round(width / 0.7) : layout.height - texts.height
            radius: Theme.radiusM
            color: card.look === "result" ? Theme.fill : Theme.surface
            contentRounded: true

            // Decoded at the size shown, with its own rounded corners: the
            // panel cuts only to its rectangle.
            RoundedPicture {
                id: image
                anchors.fill: parent
                radius: poster.radius
                // Cut at the device pixels it fills: filtered only while the
                // focus scales the card.
                smooth: card.enlarged
                source: card.pic
            }

            overlay: PulseIndicator {
                anchors.centerIn: parent
                visible: image.status === RoundedPicture.Loading
                size: 30
            }

            IconText {
                objectName: "posterMissing"
                anchors.centerIn: parent
                visible: image.status === RoundedPicture.Error || image.status === RoundedPicture.Null
                name: "image_not_supported"
                size: card.look === "result" ? 32 : 40
                color: Theme.mutedText
            }

            // Remarks over a dark fade at the bottom edge, its corners as the
            // panel's (the top ones are transparent).
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: remarksText.implicitHeight + 2 * Theme.spaceS
                radius: poster.radius
                visible: !card.portrait && card.remarks !== ""
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "transparent" }
                    GradientStop { position: 1.0; color: card.remarksFade }
                }

                Text {
                    id: remarksText
                    objectName: "cardRemarks"
                    x: Theme.spaceS
                    y: Theme.spaceS
                    width: parent.width - 2 * Theme.spaceS
                    horizontalAlignment: card.centred ? Text.AlignHCenter : Text.AlignLeft
                    text: card.remarks
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: card.centred ? Theme.notice : Theme.primaryText
                    font.pixelSize: card.centred ? Theme.bodySize : Theme.smallSize
                    font.bold: true
                }
            }

            // History: the episode over a dark band, and the progress strip. Each
            // piece is cut from a rectangle with the panel's corners that reaches
            // the panel's foot, so the foot stays rounded where the panel itself
            // cuts only to a rectangle (software renderer).
            Column {
                anchors.bottom: parent.bottom
                width: parent.width
                visible: card.portrait

                Item {
                    width: parent.width
                    height: captionText.height + 2 * Theme.spaceXS
                    clip: true

                    // Drawn opaque and made translucent as one picture: the
                    // software renderer draws a rounded rectangle in pieces, and
                    // where they overlap on a grown card a translucent colour
                    // would show a darker seam.
                    Rectangle {
                        y: -radius
                        width: parent.width
                        height: parent.height + strip.height + radius
                        radius: poster.radius
                        color: Theme.background
                        opacity: 0.54
                        layer.enabled: GraphicsInfo.api === GraphicsInfo.Software
                    }

                    Text {
                        id: captionText
                        objectName: "cardCaption"
                        x: Theme.spaceXS
                        y: Theme.spaceXS
                        width: parent.width - 2 * Theme.spaceXS
                        horizontalAlignment: Text.AlignHCenter
                        text: card.caption
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.notice
                        font.pixelSize: Theme.captionSize
                    }
                }
                Item {
                    id: strip
                    width: parent.width
                    height: 3
                    clip: true

                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: strip.width
                        height: 2 * radius
                        radius: poster.radius
                        color: Theme.faintText
                    }
                    Item {
                        objectName: "progressFill"
                        width: strip.width * Math.max(0, Math.min(1, card.progress))
                        height: strip.height
                        clip: true

                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: strip.width
                            height: 2 * radius
                            radius: poster.radius
                            color: Theme.accent
                        }
                    }
                }
            }
        }

        Column {
            id: texts
            width: layout.width
            leftPadding: Theme.spaceXS
            rightPadding: Theme.spaceXS
            topPadding: card.portrait ? 8 : card.look === "result" ? Theme.spaceS : 12
            bottomPadding: card.centred ? Theme.spaceXS : 0
            spacing: 4

            Text {
                objectName: "cardName"
                width: texts.width - 2 * Theme.spaceXS
                horizontalAlignment: card.centred ? Text.AlignHCenter : Text.AlignLeft
                text: card.name
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: Theme.primaryText
                font.pixelSize: card.look === "row" ? Theme.smallSize
                              : card.look === "result" ? Theme.mediumSize : Theme.bodySize
                font.bold: card.centred
            }
            Text {
                objectName: "cardSubtitle"
                width: texts.width - 2 * Theme.spaceXS
                visible: card.look !== "result"
                horizontalAlignment: card.centred ? Text.AlignHCenter : Text.AlignLeft
                text: card.subtitle
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: card.portrait ? Theme.faintText : Theme.dimText
                font.pixelSize: card.look === "row" ? Theme.captionSize : Theme.smallSize
            }
        }
    }
}
