import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Home

// The selected section, or the about page, the error view or the connecting
// view in its place. Exactly one of them shows at a time.
Item {
    id: area
    objectName: "mainArea"

    required property HomePageState homeState
    // The navigation stack the cards open their titles on.
    required property var navigation
    // Whether the home screen is the one shown (no other screen over it).
    property bool frontmost: true
    // The arrows stay inside while there is a tile in their direction.
    readonly property bool tvFocusGroup: true

    readonly property bool rowsEmpty: homeState.homeRows.count === 0
    readonly property bool listEmpty: homeState.videos.count === 0
    readonly property bool homeSelected: homeState.selectedIndex === 0
    // "about", "error", "connecting" or "content", in that order of precedence.
    // A later page of a category that failed keeps the section on screen, its
    // pages included, with a line saying so (CategoryColumn). One expression:
    // a flag of its own could be read stale as the failure arrives.
    readonly property string view: homeState.selectedSectionId === HomePageState.AboutSection ? "about"
            : homeState.hasError || (homeState.contentFailed && (homeSelected || homeState.currentPage === 1)) ? "error"
            : homeState.isLoading && rowsEmpty && listEmpty && homeSelected ? "connecting"
            : "content"

    Item {
        id: content
        objectName: "homeContent"
        anchors.fill: parent
        visible: area.view === "content"

        HeroBackground {
            anchors.fill: parent
            visible: area.homeState.hasHero
            pic: area.homeState.heroVideo.pic ?? ""
        }

        // Black on the left where the text is, the backdrop showing on the right.
        ContentScroll {
            anchors.fill: parent
            homeState: area.homeState
            navigation: area.navigation
        }

        FadingCubeIndicator {
            objectName: "pageSpinner"
            anchors.centerIn: parent
            visible: area.homeState.isLoading && area.listEmpty && !area.homeSelected
        }

        SpinningRingIndicator {
            objectName: "cornerSpinner"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: Theme.spaceL
            visible: area.homeState.isLoading && !(area.listEmpty && area.rowsEmpty)
        }
    }

    Loader {
        anchors.fill: parent
        active: area.view === "about"
        // The linter cannot see this file's ids inside the inline component
        // below unless the file is `pragma ComponentBehavior: Bound`, which on
        // Qt 6.4 stops the Loader from creating it: the id check is off in there.
        // qmllint disable unqualified
        sourceComponent: AboutPage { siteConfig: area.homeState.siteConfig }
        // qmllint enable unqualified
    }

    Loader {
        anchors.fill: parent
        active: area.view === "error"
        // A failed start loads everything again; a failed section only itself.
        // The linter cannot see this file's ids inside the inline component
        // below unless the file is `pragma ComponentBehavior: Bound`, which on
        // Qt 6.4 stops the Loader from creating it: the id check is off in there.
        // qmllint disable unqualified
        sourceComponent: ErrorView {
            cause: area.homeState.errorCause
            status: area.homeState.errorStatus
            takeFocus: area.frontmost
            onRetry: area.homeState.hasError ? area.homeState.initData() : area.homeState.retryContent()
        }
        // qmllint enable unqualified
    }

    Loader {
        anchors.fill: parent
        active: area.view === "connecting"
        sourceComponent: ConnectingView {}
    }
}
