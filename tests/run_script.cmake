# Runs one test script through the built program in a fresh data folder and fails the test
# unless the program ends with code 0. Called by CTest with WIN38, SCRIPT, DATA_DIR and CLOCK.
#
# Comment lines of the script may set up and check more than the script steps can:
#   # args: TEXT          the program's command line (split at blanks)
#   # file: NAME TEXT     a file NAME in the data folder holding TEXT (written before the run)
#   # expect-log: TEXT    the program's output must contain TEXT
#   # reject-log: TEXT    the program's output must not contain TEXT
#   # expect-file: NAME   the file must exist in the data folder after the run
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
file(STRINGS ${SCRIPT} lines)
set(args)
set(expect_log)
set(reject_log)
set(expect_files)
foreach(line IN LISTS lines)
  if(line MATCHES "^# args: (.*)$")
    separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# file: ([^ ]+) (.*)$")
    file(WRITE ${DATA_DIR}/${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  elseif(line MATCHES "^# expect-log: (.*)$")
    list(APPEND expect_log "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# reject-log: (.*)$")
    list(APPEND reject_log "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# expect-file: (.*)$")
    list(APPEND expect_files "${CMAKE_MATCH_1}")
  endif()
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env WIN38_HEADLESS=1 WIN38_CLOCK=${CLOCK} WIN38_SCRIPT=${SCRIPT}
          WIN38_INI=${DATA_DIR}/config/QRA47.INI
          XDG_CONFIG_HOME=${DATA_DIR}/config XDG_RUNTIME_DIR=${DATA_DIR}/runtime ${WIN38} ${args}
  WORKING_DIRECTORY ${DATA_DIR}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  TIMEOUT 100)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the script ${SCRIPT} ended with ${result}")
endif()
foreach(text IN LISTS expect_log)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output lacks the line part: ${text}")
  endif()
endforeach()
foreach(text IN LISTS reject_log)
  string(FIND "${output}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the output holds: ${text}")
  endif()
endforeach()
foreach(name IN LISTS expect_files)
  if(NOT EXISTS ${DATA_DIR}/${name})
    message(FATAL_ERROR "the run left no file ${name}")
  endif()
endforeach()
