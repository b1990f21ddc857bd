import QtQuick
import QtQuick.Controls
import Solvanto.Widgets

// The navigation stack. Screens are pushed on top of the first one and popped
// again; the system back request (Escape, Backspace outside a text field, a
// remote's Back key) pops the top screen unless that screen refuses it by
// returning true from its backRequested(). The first screen ignores it.
StackView {
    id: stack

    property url initialScreen

    // A pushed screen has closed; `revealed` is the screen under it, now on top.
    signal screenClosed(Item closed, Item revealed)

    // The screens, by name: every screen is opened through one of these.
    readonly property url detailScreen: "qrc:/Solvanto/Detail/DetailPage.qml"
    readonly property url playerScreen: "qrc:/Solvanto/Player/VideoPage.qml"
    readonly property url searchScreen: "qrc:/Solvanto/Search/SearchPage.qml"
    readonly property url historyScreen: "qrc:/Solvanto/History/HistoryPage.qml"
    readonly property url favouritesScreen: "qrc:/Solvanto/Favourites/FavouritesPage.qml"

    function open(url, properties) {
        return stack.push(url, properties || {}, StackView.Immediate)
    }

    // A title's detail screen. A card without an id opens nothing.
    function openDetail(titleId) {
        return titleId ? stack.open(stack.detailScreen, { titleId: titleId }) : null
    }

    function openPlayer(titleId, sourceIndex, episodeIndex) {
        return stack.open(stack.playerScreen,
                          { titleId: titleId, sourceIndex: sourceIndex, episodeIndex: episodeIndex })
    }

    function openSearch() {
        return stack.open(stack.searchScreen)
    }

    function openHistory() {
        return stack.open(stack.historyScreen)
    }

    function openFavourites() {
        return stack.open(stack.favouritesScreen)
    }

    function close() {
        if (stack.depth < 2)
            return
        const closed = stack.pop(StackView.Immediate)
        const revealed = stack.currentItem
        stack.callHook(revealed, "screenRevealed")
        stack.screenClosed(closed, revealed)
    }

    // Calls the screen's hook `name` if the screen has one and returns its
    // result. Screens are plain Items with optional hooks, looked up by name.
    function callHook(screen, name) {
        return screen && typeof screen[name] === "function" ? screen[name]() : undefined
    }

    function requestBack() {
        if (stack.callHook(stack.currentItem, "backRequested"))
            return
        stack.close()
    }

    focus: true

    // Arrow keys that no element consumed move the focus among the top screen's tiles.
    SpatialNavigator {
        id: navigator
        scope: stack.currentItem
    }

    Component.onCompleted: stack.push(initialScreen, {}, StackView.Immediate)

    Keys.onPressed: event => {
        const focused = Window.activeFocusItem
        const inTextField = focused && focused.hasOwnProperty("cursorPosition")
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back
                || (event.key === Qt.Key_Backspace && !inTextField)) {
            event.accepted = true
            stack.requestBack()
        } else if (navigator.move(event.key)) {
            event.accepted = true
        }
    }
}
