list(APPEND UI_SOURCES
  pages/video_page/video_page_state.cpp pages/video_page/video_page_state.h
  pages/video_page/marquee_text_state.cpp pages/video_page/marquee_text_state.h)
list(APPEND UI_QML_FILES
  pages/video_page/VideoPage.qml
  pages/video_page/PlayerArea.qml
  pages/video_page/VideoPicture.qml
  pages/video_page/WebEpisode.qml
  pages/video_page/WebEpisodeWindow.qml
  pages/video_page/LoadingView.qml
  pages/video_page/ShortcutTips.qml
  pages/video_page/PlayerBackButton.qml
  pages/video_page/ProgressPanel.qml
  pages/video_page/ControlIcon.qml
  pages/video_page/SidePanel.qml
  pages/video_page/SourceChip.qml
  pages/video_page/EpisodeRow.qml
  pages/video_page/Marquee.qml
  pages/video_page/MarqueeText.qml
  pages/video_page/PlayerScreenWarmup.qml)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
