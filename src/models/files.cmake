list(APPEND UI_SOURCES
  models/keyed_list_model.cpp models/keyed_list_model.h
  models/title_list_model.cpp models/title_list_model.h
  models/list_rows.h)
list(APPEND UI_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR})
