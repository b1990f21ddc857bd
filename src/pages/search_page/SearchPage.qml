import QtQuick
import QtQuick.Controls
import Solvanto.Core
import Solvanto.Search

// The search screen: the keyword field with the stored search history on the
// left, the results of the current keyword on the right. A search runs on
// every change of the field; the state decides which answer counts.
Rectangle {
    id: page
    objectName: "searchPage"

    readonly property alias searchState: pageState
    // The stack this screen lives on.
    readonly property var navigation: StackView.view

    color: Theme.screenFill

    SearchPageState {
        id: pageState
        // A history entry sets the field; the state already searched for it.
        onKeywordChanged: if (sidePanel.field.text !== keyword) sidePanel.field.text = keyword
    }

    Component.onCompleted: pageState.loadHistory()

    // The one screen that starts with the focus somewhere: the keyword field,
    // once the first frame is on screen.
    Connections {
        id: firstFrame
        target: page.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            sidePanel.field.forceActiveFocus()
        }
    }

    Row {
        anchors.fill: parent

        SearchSidePanel {
            id: sidePanel
            width: 350
            height: parent.height
            searchState: pageState
            onBackRequested: if (page.navigation) page.navigation.close()
        }

        SearchResultArea {
            width: parent.width - sidePanel.width
            height: parent.height
            searchState: pageState
            navigation: page.navigation
        }
    }
}
