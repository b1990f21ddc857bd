list(APPEND UI_SOURCES
  pages/detail_page/detail_page_state.cpp pages/detail_page/detail_page_state.h)
list(APPEND UI_QML_FILES
  pages/detail_page/DetailPage.qml
  pages/detail_page/DetailContent.qml
  pages/detail_page/DetailPoster.qml
  pages/detail_page/DetailInfo.qml
  pages/detail_page/DetailRow.qml
  pages/detail_page/SourceTabs.qml
  pages/detail_page/EpisodeGrid.qml
  pages/detail_page/EpisodeButton.qml)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
