import QtQuick
import Solvanto.Home

// The home section's scroll: the hero's information, then one row of cards
// per entry of the home rows. Rows are built as they come into reach.
ListView {
    id: column
    objectName: "homeScroll"

    required property HomePageState homeState
    required property var navigation

    // Scrollable even when the content is shorter than the view.
    flickableDirection: Flickable.VerticalFlick
    // Focused cards grow past the edges.
    clip: false
    keyNavigationEnabled: false
    // No current item: it would take the focus from the tile that has it.
    currentIndex: -1
    // The next row exists before the focus moves down to it, but only once the
    // first screen has had time to show its posters, or as soon as the focus
    // comes into the rows. Built at once, the rows below and the cards past the
    // right edge would download and decode their posters alongside the visible
    // ones and add their cards and texts to the first frame.
    property bool buildAhead: false
    cacheBuffer: buildAhead ? 700 : 0
    onActiveFocusChanged: if (activeFocus) buildAhead = true
    // The header grows above the rows (the hero arriving, the 继续观看 row
    // appearing): while the focus is elsewhere the view stays at its top.
    onOriginYChanged: if (!activeFocus) contentY = originY

    Timer {
        running: column.count > 0 && !column.buildAhead
        interval: 800
        onTriggered: column.buildAhead = true
    }

    // The linter cannot see this file's ids inside the inline components
    // below unless the file is `pragma ComponentBehavior: Bound`, which on
    // Qt 6.4 stops the view from creating its header and footer: the id
    // check is off in there.
    // qmllint disable unqualified
    header: Column {
        width: column.width

        HeroInfo {
            width: column.width
            screenHeight: column.height
            homeState: column.homeState
            onOpened: titleId => column.navigation?.openDetail(titleId)
        }

        // The titles being watched, first after the hero.
        ContinueRow {
            width: column.width
            navigation: column.navigation
        }
    }

    model: homeState.homeRows

    delegate: HomeRow {
        required property int index

        // A row built ahead appears at the top of the list for a moment before
        // the list places it (only the first row belongs there): hidden
        // meanwhile, so an arrow key cannot land on it.
        visible: index === 0 || y !== 0
        width: column.width
        objectName: "homeRow_" + index
        buildAhead: column.buildAhead
        navigation: column.navigation
    }

    footer: Item {
        width: column.width
        height: 50
    }
    // qmllint enable unqualified
}
