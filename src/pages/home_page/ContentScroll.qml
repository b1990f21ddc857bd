import QtQuick
import Solvanto

// The scrolling content of the selected section: hero and rows on the home
// section, filters, grid and pages on a category.
Loader {
    id: scroll

    required property HomePageState homeState

    sourceComponent: homeState.selectedIndex === 0 ? homeContent : categoryContent

    Component {
        id: homeContent
        HomeColumn { homeState: scroll.homeState }
    }

    Component {
        id: categoryContent
        CategoryColumn { homeState: scroll.homeState }
    }
}
