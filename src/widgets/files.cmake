list(APPEND UI_SOURCES
  widgets/spatial_navigator.cpp widgets/spatial_navigator.h
  widgets/spatial_search.cpp widgets/spatial_search.h
  widgets/rounded_picture.cpp widgets/rounded_picture.h)
list(APPEND UI_QML_FILES
  widgets/TVFocusable.qml
  widgets/TitleCard.qml
  widgets/RoundedPanel.qml
  widgets/SoftShadow.qml
  widgets/Backdrop.qml
  widgets/IconText.qml
  widgets/PillButton.qml
  widgets/FadingCubeIndicator.qml
  widgets/PulseIndicator.qml
  widgets/SpinningRingIndicator.qml
  widgets/CircularIndicator.qml)
# Compiled to .qsb at build time (qt_add_shaders in ../CMakeLists.txt).
list(APPEND UI_SHADERS
  widgets/shaders/glow.frag
  widgets/shaders/rounded_clip.frag)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
