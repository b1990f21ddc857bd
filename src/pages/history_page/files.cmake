list(APPEND UI_SOURCES
  pages/history_page/history_page_state.cpp pages/history_page/history_page_state.h)
list(APPEND UI_QML_FILES
  pages/history_page/HistoryPage.qml)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
