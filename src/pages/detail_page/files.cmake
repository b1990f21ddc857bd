list(APPEND UI_SOURCES
  pages/detail_page/detail_page_state.cpp pages/detail_page/detail_page_state.h)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
