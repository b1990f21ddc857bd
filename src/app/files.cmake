# The start-up's command line and site choice need no window: they go into
# solvanto_core, where tests reach them without the UI.
target_sources(solvanto_core PRIVATE
  app/site_choice.cpp app/site_choice.h
  app/start_options.cpp app/start_options.h
  app/scale_choice.cpp app/scale_choice.h
  app/language_choice.cpp app/language_choice.h
  app/start_setting.cpp app/start_setting.h)
# The address in use, for the about page.
list(APPEND UI_SOURCES app/catalogue_address.cpp app/catalogue_address.h)
# How large a logical pixel is: the one factor the root scales the interface by.
list(APPEND UI_SOURCES app/display_scale.cpp app/display_scale.h)
