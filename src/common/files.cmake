# The QML face of the common helpers (the rest of common/ is in solvanto_core).
list(APPEND UI_SOURCES common/record_text.cpp common/record_text.h)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
