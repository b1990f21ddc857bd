list(APPEND UI_SOURCES
  pages/video_page/video_page_state.cpp pages/video_page/video_page_state.h)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
