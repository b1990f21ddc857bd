list(APPEND UI_SOURCES
  pages/search_page/search_page_state.cpp pages/search_page/search_page_state.h)
list(APPEND UI_QML_FILES
  pages/search_page/SearchPage.qml
  pages/search_page/SearchSidePanel.qml
  pages/search_page/SearchResultArea.qml)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
