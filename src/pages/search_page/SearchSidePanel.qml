pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Search

// The search screen's left panel: back button and title, the keyword field
// and the stored search history.
Rectangle {
    id: panel

    required property SearchPageState searchState
    readonly property alias field: keywordField

    signal backRequested()

    color: Theme.sideFill

    ClearHistoryDialog {
        id: clearDialog
        onConfirmed: {
            panel.searchState.clearHistory()
            keywordField.forceActiveFocus()
        }
        onCancelled: clearButton.forceActiveFocus()
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.borderFaint
    }

    Item {
        anchors.fill: parent
        anchors.margins: Theme.spaceXXL

        Row {
            id: titleRow
            spacing: Theme.spaceM

            PillButton {
                objectName: "backButton"
                look: "flat"
                icon: "arrow_back"
                horizontalPadding: Theme.iconGap
                verticalPadding: Theme.iconGap
                onTapped: panel.backRequested()
                Accessible.name: qsTr("返回")
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("搜索视频")
                color: Theme.primaryText
                font.pixelSize: Theme.headingSize
                font.bold: true
            }
        }

        Rectangle {
            id: fieldBox
            y: titleRow.height + Theme.spaceXL
            width: parent.width
            height: 52
            radius: Theme.radiusL
            color: Theme.fillSubtle
            border.width: keywordField.activeFocus ? 2 : 0
            border.color: Theme.accent

            IconText {
                x: Theme.spaceM
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                color: Theme.accent
            }
            Text {
                anchors.fill: keywordField
                verticalAlignment: Text.AlignVCenter
                visible: keywordField.text.length === 0
                text: qsTr("输入片名、导演、主演...")
                color: Theme.faintText
                font: keywordField.font
            }
            // Up and Down, and Left/Right at either end of the text, are left
            // to the arrow-key navigation (TextInput does not take them). The
            // field is a navigation target like a tile, so a remote can come
            // back to it for a second keyword.
            TextInput {
                id: keywordField
                objectName: "keywordField"

                readonly property bool tvFocusable: true

                anchors.fill: parent
                anchors.leftMargin: 50
                anchors.rightMargin: Theme.spaceM
                verticalAlignment: TextInput.AlignVCenter
                color: Theme.primaryText
                selectionColor: Theme.accent
                selectedTextColor: Theme.primaryText
                font.pixelSize: Theme.largeSize
                font.family: Theme.fontFamily
                clip: true
                selectByMouse: true
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTr("输入片名、导演、主演...")
                onTextChanged: panel.searchState.keyword = text
                onAccepted: panel.searchState.saveHistory(text)
                // A remote's OK submits like Enter does.
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Select && !event.isAutoRepeat) {
                        event.accepted = true
                        accepted()
                    }
                }
            }
        }

        // The history. Coming in from the field or the results, the focus lands
        // on its first entry, not on "清除" beside the way in.
        Item {
            id: historyGroup

            readonly property bool tvFocusGroup: true

            function tvFocusEntry() {
                return historyList.itemAtIndex(0)
            }

            anchors.fill: parent

            Item {
                id: historyHeader
                objectName: "historyHeader"
                y: fieldBox.y + fieldBox.height + Theme.spaceXXL
                width: parent.width
                height: clearButton.height
                visible: panel.searchState.history.count > 0

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("搜索历史")
                    color: Theme.dimText
                    font.pixelSize: Theme.mediumSize
                }
                PillButton {
                    id: clearButton
                    objectName: "clearHistoryButton"
                    anchors.right: parent.right
                    look: "flat"
                    textColor: Theme.mutedText
                    text: qsTr("清除")
                    horizontalPadding: 6
                    verticalPadding: 3
                    // Asks first; the focus goes back to the field once the list is gone.
                    onTapped: clearDialog.open()
                }
            }

            // Reaches into the panel's margins and the gap above it, so an entry
            // that grows and glows with the focus is not cut.
            ListView {
                id: historyList
                objectName: "historyList"
                visible: historyHeader.visible
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: -Theme.spaceL
                anchors.rightMargin: -Theme.spaceL
                y: historyHeader.y + historyHeader.height
                height: parent.height + Theme.spaceL - y
                topMargin: Theme.spaceM
                bottomMargin: Theme.spaceL
                leftMargin: Theme.spaceL
                rightMargin: Theme.spaceL
                clip: true
                cacheBuffer: 200
                keyNavigationEnabled: false
                // No current item: it would take the focus from the tile that has it.
                currentIndex: -1
                boundsBehavior: Flickable.StopAtBounds
                model: panel.searchState.history

                delegate: Item {
                    id: entry

                    required property string keyword

                    width: historyList.width - historyList.leftMargin - historyList.rightMargin
                    height: entryTile.height + Theme.spaceS

                    TVFocusable {
                        id: entryTile
                        objectName: "historyEntry"
                        y: Theme.spaceXS
                        width: parent.width
                        focusScale: Theme.focusScale
                        onTapped: panel.searchState.useHistoryEntry(entry.keyword)
                        Accessible.name: entry.keyword

                        Rectangle {
                            width: parent.width
                            height: entryRow.height + 2 * Theme.tileGap
                            radius: Theme.radiusM
                            color: Theme.fillFaint

                            Row {
                                id: entryRow
                                x: Theme.spaceM
                                y: Theme.tileGap
                                width: parent.width - 2 * Theme.spaceM
                                spacing: Theme.spaceS

                                IconText {
                                    id: clock
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "history"
                                    size: 18
                                    color: Theme.mutedText
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - clock.width - parent.spacing
                                    text: entry.keyword
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: Theme.bodyText
                                    font.pixelSize: Theme.mediumSize
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
