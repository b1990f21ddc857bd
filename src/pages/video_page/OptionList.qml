pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Core
import Solvanto.Player

// The short list an option tile opens in the side panel, over the episodes:
// its title, the entries, and for the lengths the hint that Left and Right
// change them. The arrows stay in the list; OK applies, Back closes it.
FocusScope {
    id: list

    required property PlayerOptions options

    // The entry the highlight is on takes the focus.
    function focusChoice() {
        const entry = entries.itemAt(list.options.choiceIndex) as OptionEntry
        if (entry)
            entry.forceActiveFocus()
    }

    height: column.height + 2 * Theme.spaceS

    Keys.onPressed: event => {
        event.accepted = list.options.listKeyPressed(event.key)
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusL
        color: Theme.surface
        border.width: 1
        border.color: Theme.border
    }

    Column {
        id: column
        x: Theme.spaceS
        y: Theme.spaceS
        width: list.width - 2 * Theme.spaceS
        spacing: 2

        Text {
            objectName: "optionListTitle"
            x: Theme.spaceXS
            text: list.options.listTitle
            textFormat: Text.PlainText
            color: Theme.dimText
            font.pixelSize: Theme.smallSize
        }

        Repeater {
            id: entries
            model: list.options.choices

            OptionEntry {
                required property int index

                objectName: "optionEntry" + index
                width: column.width
                onTapped: list.options.choose(index)
            }
        }

        Text {
            x: Theme.spaceXS
            visible: list.options.openList === PlayerOptions.SkipList
            text: qsTr("左右键调整，5 秒一档")
            textFormat: Text.PlainText
            color: Theme.dimText
            font.pixelSize: Theme.captionSize
        }
    }
}
