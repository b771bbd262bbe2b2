# Runs one test script through the built program in a fresh data folder and fails the test
# unless the program ends with code 0. Called by CTest with WIN38, SCRIPT, DATA_DIR and CLOCK.
#
# Comment lines of the script may set up and check more than the script steps can:
#   # args: TEXT               the program's command line (split at blanks)
#   # file: NAME TEXT          a file NAME in the data folder holding TEXT (written before the run)
#   # copy: NAME SOURCE        the file SOURCE (relative to this script's folder) copied into the
#                              data folder as NAME before the run (a console command file that
#                              IMPORT runs, an image written by an earlier layout)
#   # expect-log: TEXT         the program's output must contain TEXT
#   # reject-log: TEXT         the program's output must not contain TEXT; a TEXT that begins
#                              with "ERROR" rejects the error lines of the trace: "ERROR:" lines
#                              and the database's "ERROR(STATUS)" lines alike
#   # allow-log: TEXT          a line of the output that holds TEXT is let pass by the rejections
#                              (an error the walk knows of and that is mended elsewhere)
#   # expect-file: NAME        the file must exist in the data folder after the run
#   # expect-file-text: NAME TEXT   ... and contain TEXT
#   # expect-file-same: NAME REF    ... and equal the file REF (relative to this script's folder);
#                              with WIN38_UPDATE_GOLDEN=1 in the environment the file replaces REF
#   # reject-file: NAME        the file must not exist after the run
#   # clock: virtual@TIME      the clock of this run instead of CLOCK (a later start of the same
#                              data folder after a time down)
#   # then: PATH               after this run passed, run the script PATH (relative to this
#                              script's folder) as the next start of the program in the same
#                              data folder, with its own comment lines
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
# The data folder holds the shipped device description library, as `make run` installs it.
file(GLOB device_files ${CMAKE_CURRENT_LIST_DIR}/../network/devices/files/*)
file(COPY ${device_files} DESTINATION ${DATA_DIR})

# Splits "NAME|REST" into name and rest; the run must have left the file NAME.
macro(data_file_and_rest pair)
  string(FIND "${pair}" "|" bar)
  string(SUBSTRING "${pair}" 0 ${bar} name)
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${pair}" ${from} -1 rest)
  if(NOT EXISTS ${DATA_DIR}/${name})
    message(FATAL_ERROR "the run of ${script} left no file ${name}")
  endif()
endmacro()

include(${CMAKE_CURRENT_LIST_DIR}/first_difference.cmake)

# The first line of output that holds text and none of the allowed texts; "" when none.
function(offending_line output text allowed result)
  set(${result} "" PARENT_SCOPE)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    return()
  endif()
  # One list element a line (a ";" of the output would split a line: it is set aside first).
  string(REPLACE ";" "<semicolon>" flat "${output}")
  string(REGEX MATCHALL "[^\n]+" lines "${flat}")
  foreach(line IN LISTS lines)
    string(FIND "${line}" "${text}" hit)
    if(hit EQUAL -1)
      continue()
    endif()
    set(excused FALSE)
    foreach(allow IN LISTS allowed)
      string(FIND "${line}" "${allow}" known)
      if(NOT known EQUAL -1)
        set(excused TRUE)
      endif()
    endforeach()
    if(NOT excused)
      string(REPLACE "<semicolon>" ";" line "${line}")
      set(${result} "${line}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

function(run_one script)
  file(STRINGS ${script} lines)
  set(args)
  set(expect_log)
  set(reject_log)
  set(allow_log)
  set(expect_files)
  set(reject_files)
  set(expect_texts)
  set(same_files)
  set(next_scripts)
  set(clock ${CLOCK})
  get_filename_component(script_dir ${script} DIRECTORY)
  foreach(line IN LISTS lines)
    if(line MATCHES "^# args: (.*)$")
      separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^# file: ([^ ]+) (.*)$")
      file(WRITE ${DATA_DIR}/${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^# copy: ([^ ]+) (.*)$")
      if(NOT EXISTS ${script_dir}/${CMAKE_MATCH_2})
        message(FATAL_ERROR "${script}: no file ${script_dir}/${CMAKE_MATCH_2} to copy")
      endif()
      configure_file(${script_dir}/${CMAKE_MATCH_2} ${DATA_DIR}/${CMAKE_MATCH_1} COPYONLY)
    elseif(line MATCHES "^# expect-log: (.*)$")
      list(APPEND expect_log "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^# reject-log: (.*)$")
      list(APPEND reject_log "${CMAKE_MATCH_1}")
      # A walk that rejects the error lines rejects those of the database trace too.
      if(CMAKE_MATCH_1 MATCHES "^ERROR")
        list(APPEND reject_log "ERROR(")
      endif()
    elseif(line MATCHES "^# allow-log: (.*)$")
      list(APPEND allow_log "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^# expect-file: (.*)$")
      list(APPEND expect_files "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^# reject-file: (.*)$")
      list(APPEND reject_files "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^# expect-file-text: ([^ ]+) (.*)$")
      list(APPEND expect_texts "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
    elseif(line MATCHES "^# expect-file-same: ([^ ]+) (.*)$")
      list(APPEND same_files "${CMAKE_MATCH_1}|${script_dir}/${CMAKE_MATCH_2}")
    elseif(line MATCHES "^# clock: (.*)$")
      set(clock "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^# then: (.*)$")
      list(APPEND next_scripts "${script_dir}/${CMAKE_MATCH_1}")
    endif()
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env WIN38_HEADLESS=1 WIN38_CLOCK=${clock} WIN38_SCRIPT=${script}
            WIN38_INI=${DATA_DIR}/config/QRA47.INI
            XDG_CONFIG_HOME=${DATA_DIR}/config XDG_RUNTIME_DIR=${DATA_DIR}/runtime ${WIN38} ${args}
    WORKING_DIRECTORY ${DATA_DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    TIMEOUT 240)
  message("${output}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the script ${script} ended with ${result}")
  endif()
  foreach(text IN LISTS expect_log)
    string(FIND "${output}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the output of ${script} lacks the line part: ${text}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES reject_log)
  foreach(text IN LISTS reject_log)
    offending_line("${output}" "${text}" "${allow_log}" line)
    if(NOT line STREQUAL "")
      message(FATAL_ERROR "the output of ${script} holds: ${text}\n  in the line: ${line}")
    endif()
  endforeach()
  foreach(name IN LISTS expect_files)
    if(NOT EXISTS ${DATA_DIR}/${name})
      message(FATAL_ERROR "the run of ${script} left no file ${name}")
    endif()
  endforeach()
  foreach(name IN LISTS reject_files)
    if(EXISTS ${DATA_DIR}/${name})
      message(FATAL_ERROR "the run of ${script} left the file ${name}")
    endif()
  endforeach()
  foreach(pair IN LISTS expect_texts)
    data_file_and_rest("${pair}")
    file(READ ${DATA_DIR}/${name} content)
    string(FIND "${content}" "${rest}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the file ${name} lacks: ${rest}")
    endif()
  endforeach()
  foreach(pair IN LISTS same_files)
    data_file_and_rest("${pair}")
    set(reference "${rest}")
    if("$ENV{WIN38_UPDATE_GOLDEN}" STREQUAL "1")
      file(COPY_FILE ${DATA_DIR}/${name} ${reference})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DATA_DIR}/${name} ${reference}
                    RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      if(name MATCHES "\\.[pP][nN][gG]$")
        set(where "the pictures differ")
      else()
        first_difference(${DATA_DIR}/${name} ${reference} where)
      endif()
      message(FATAL_ERROR "the file ${name} differs from ${reference}: ${where}\n"
                          "(the run's file is ${DATA_DIR}/${name}; WIN38_UPDATE_GOLDEN=1 takes it)")
    endif()
  endforeach()
  foreach(next IN LISTS next_scripts)
    run_one(${next})
  endforeach()
endfunction()

run_one(${SCRIPT})
