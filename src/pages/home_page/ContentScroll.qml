import QtQuick
import Solvanto.Home

// The scrolling content of the selected section: hero and rows on the home
// section, filters, grid and pages on a category.
Loader {
    id: scroll

    required property HomePageState homeState
    required property var navigation

    sourceComponent: homeState.selectedIndex === 0 ? homeContent : categoryContent

    // The linter cannot see this file's ids inside the inline components
    // below unless the file is `pragma ComponentBehavior: Bound`, which on
    // Qt 6.4 stops this Loader from creating them: the id check is off in there.
    // qmllint disable unqualified
    Component {
        id: homeContent
        HomeColumn { homeState: scroll.homeState; navigation: scroll.navigation }
    }

    Component {
        id: categoryContent
        CategoryColumn { homeState: scroll.homeState; navigation: scroll.navigation }
    }
    // qmllint enable unqualified
}
