# The update check and its dialog.
list(APPEND UI_SOURCES common/update_util/update_util.cpp common/update_util/update_util.h)
list(APPEND UI_QML_FILES common/update_util/UpdateDialog.qml)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
