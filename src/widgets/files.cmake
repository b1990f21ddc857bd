list(APPEND UI_SOURCES
  widgets/spatial_navigator.cpp widgets/spatial_navigator.h
  widgets/spatial_search.cpp widgets/spatial_search.h)
list(APPEND UI_QML_FILES
  widgets/TVFocusable.qml
  widgets/RoundedPanel.qml
  widgets/IconText.qml
  widgets/FadingCubeIndicator.qml
  widgets/PulseIndicator.qml
  widgets/SpinningRingIndicator.qml
  widgets/CircularIndicator.qml)
# Shaders are kept prebuilt; after editing a .frag, rebuild its .qsb with
#   qsb --glsl "100 es,120,150" --hlsl 50 --msl 12 -o X.frag.qsb X.frag
list(APPEND UI_RESOURCES
  widgets/shaders/glow.frag.qsb
  widgets/shaders/rounded_clip.frag.qsb)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
