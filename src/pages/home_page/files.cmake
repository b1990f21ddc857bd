list(APPEND UI_SOURCES
  pages/home_page/home_page_state.cpp pages/home_page/home_page_state.h
  pages/home_page/home_layout.cpp pages/home_page/home_layout.h)
list(APPEND UI_QML_FILES
  pages/home_page/HomePage.qml
  pages/home_page/Sidebar.qml
  pages/home_page/SectionEntry.qml
  pages/home_page/MainArea.qml
  pages/home_page/ContentScroll.qml
  pages/home_page/HeroBackground.qml
  pages/home_page/HeroInfo.qml
  pages/home_page/HomeColumn.qml
  pages/home_page/HomeRow.qml
  pages/home_page/CategoryColumn.qml
  pages/home_page/Pagination.qml
  pages/home_page/FilterBar.qml
  pages/home_page/FilterRow.qml
  pages/home_page/FilterItem.qml
  pages/home_page/AboutPage.qml
  pages/home_page/ConnectingView.qml
  pages/home_page/ErrorView.qml
  pages/home_page/RetryButton.qml)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
