# The update check and its dialog.
list(APPEND UI_SOURCES update/update_util.cpp update/update_util.h)
list(APPEND UI_QML_FILES update/UpdateDialog.qml)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
