pragma ComponentBehavior: Bound
import QtQuick
import Solvanto

// The search screen's left panel: back button and title, the keyword field
// and the stored search history.
Rectangle {
    id: panel

    required property SearchPageState searchState
    readonly property alias field: keywordField

    signal backRequested()

    color: Qt.rgba(22 / 255, 22 / 255, 22 / 255, 1)

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.1)
    }

    Item {
        anchors.fill: parent
        anchors.margins: 40

        Row {
            id: titleRow
            spacing: 15

            TVFocusable {
                objectName: "backButton"
                focusScale: 1.1
                onTapped: panel.backRequested()
                Accessible.name: qsTr("返回")

                Item {
                    width: backIcon.width + 16
                    height: backIcon.height + 16
                    IconText {
                        id: backIcon
                        anchors.centerIn: parent
                        name: "arrow_back"
                    }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("搜索视频")
                color: "white"
                font.pixelSize: 24
                font.bold: true
            }
        }

        Rectangle {
            id: fieldBox
            y: titleRow.height + 30
            width: parent.width
            height: 52
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.05)
            border.width: keywordField.activeFocus ? 2 : 0
            border.color: Theme.primary

            IconText {
                x: 15
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                color: Theme.primary
            }
            Text {
                anchors.fill: keywordField
                verticalAlignment: Text.AlignVCenter
                visible: keywordField.text.length === 0
                text: qsTr("输入片名、导演、主演...")
                color: Qt.rgba(1, 1, 1, 0.24)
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
                anchors.rightMargin: 15
                verticalAlignment: TextInput.AlignVCenter
                color: "white"
                selectionColor: Theme.primary
                selectedTextColor: "white"
                font.pixelSize: 18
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

        Item {
            id: historyHeader
            objectName: "historyHeader"
            y: fieldBox.y + fieldBox.height + 40
            width: parent.width
            height: clearButton.height
            visible: panel.searchState.history.count > 0

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("搜索历史")
                color: Qt.rgba(1, 1, 1, 0.54)
                font.pixelSize: 16
            }
            TVFocusable {
                id: clearButton
                objectName: "clearHistoryButton"
                anchors.right: parent.right
                focusScale: 1.1
                onTapped: panel.searchState.clearHistory()
                Accessible.name: qsTr("清除")

                Item {
                    width: clearText.width + 12
                    height: clearText.height + 6
                    Text {
                        id: clearText
                        anchors.centerIn: parent
                        text: qsTr("清除")
                        color: Theme.grey
                        font.pixelSize: 14
                    }
                }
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
            anchors.leftMargin: -20
            anchors.rightMargin: -20
            y: historyHeader.y + historyHeader.height
            height: parent.height + 20 - y
            topMargin: 15
            bottomMargin: 20
            leftMargin: 20
            rightMargin: 20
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
                height: entryTile.height + 10

                TVFocusable {
                    id: entryTile
                    objectName: "historyEntry"
                    y: 5
                    width: parent.width
                    focusScale: 1.1
                    onTapped: panel.searchState.useHistoryEntry(entry.keyword)
                    Accessible.name: entry.keyword

                    Rectangle {
                        width: parent.width
                        height: entryRow.height + 24
                        radius: 8
                        color: Qt.rgba(1, 1, 1, 0.03)

                        Row {
                            id: entryRow
                            x: 15
                            y: 12
                            width: parent.width - 30
                            spacing: 10

                            IconText {
                                id: clock
                                anchors.verticalCenter: parent.verticalCenter
                                name: "history"
                                size: 18
                                color: Theme.grey
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - clock.width - parent.spacing
                                text: entry.keyword
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Qt.rgba(1, 1, 1, 0.7)
                                font.pixelSize: 16
                            }
                        }
                    }
                }
            }
        }
    }
}
