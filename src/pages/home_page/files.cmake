list(APPEND UI_SOURCES
  pages/home_page/home_page_state.cpp pages/home_page/home_page_state.h)
list(APPEND UI_QML_FILES
  pages/home_page/HomePage.qml)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
