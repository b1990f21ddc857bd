list(APPEND UI_SOURCES
  platform/memory_trim.cpp platform/memory_trim.h
  platform/mpv_library.cpp platform/mpv_library.h
  platform/picture_header.cpp platform/picture_header.h
  platform/video_player.cpp platform/video_player.h
  platform/mpv_video_item.cpp platform/mpv_video_item.h
  platform/mpv_software_video_item.cpp platform/mpv_software_video_item.h
  platform/player_warmup.cpp platform/player_warmup.h
  platform/software_rendering.cpp platform/software_rendering.h
  platform/wake_lock.cpp platform/wake_lock.h
  platform/web_page_process.cpp platform/web_page_process.h)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
