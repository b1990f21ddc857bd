# Runs lupdate over every source of the app into a copy of an interface
# catalogue and fails when a text in the sources has no translation there
# (new, unfinished or empty) or the catalogue keeps a text the sources lost.
# Variables: LUPDATE (the program), SOURCES (the folder), CATALOGUE (the .ts),
# COPY (where the copy goes).
foreach(variable LUPDATE SOURCES CATALOGUE COPY)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_translations: ${variable} is not set")
  endif()
endforeach()

file(COPY_FILE "${CATALOGUE}" "${COPY}")
execute_process(COMMAND "${LUPDATE}" -locations none "${SOURCES}" -ts "${COPY}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${output}")
endif()
message(STATUS "${output}")

file(READ "${COPY}" content)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation( type=\"[a-z]+\")?>(</translation>)?"
  messages "${content}")
set(faults)
foreach(message IN LISTS messages)
  if(message MATCHES "type=\"(unfinished|vanished|obsolete)\"" OR message MATCHES "<translation></translation>")
    string(REGEX REPLACE "[ \n]+" " " message "${message}")
    list(APPEND faults "${message}")
  endif()
endforeach()
list(LENGTH messages count)
if(count EQUAL 0)
  message(FATAL_ERROR "no message found in ${COPY}")
endif()
if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "${CATALOGUE} is not complete (build the target update_translations, then translate):\n  ${shown}")
endif()
message(STATUS "${count} messages, all translated")
