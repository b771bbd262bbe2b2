# Runs the windowed program (not headless) on a private X server (xvfb-run) with a test
# script, in a fresh data folder, on the virtual clock. Fails unless the program ends with 0.
# Called by CTest with WIN38, SCRIPT, DATA_DIR and CLOCK. The settings file is fresh: section
# [Win 38] with PcPrintfFile=1 and the script's "# setting: KEY=VALUE" lines, else LCDstyle=2.
# With SECOND as well, the program then starts again in the same folder on the same settings
# file with the script SECOND, which checks what the first run's user set.
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR}/config)
file(STRINGS ${SCRIPT} setting_lines REGEX "^# setting: ")
set(settings "")
foreach(line IN LISTS setting_lines)
  string(REGEX REPLACE "^# setting: " "" line "${line}")
  string(APPEND settings "${line}\n")
endforeach()
if(settings STREQUAL "")
  set(settings "LCDstyle=2\n")
endif()
file(WRITE ${DATA_DIR}/config/QRA47.INI "[Win 38]\nPcPrintfFile=1\n${settings}")
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing (apt-get install -y xvfb)")
endif()
set(runs ${SCRIPT})
if(DEFINED SECOND)
  list(APPEND runs ${SECOND})
endif()
foreach(script IN LISTS runs)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=WIN38_HEADLESS WIN38_CLOCK=${CLOCK} WIN38_SCRIPT=${script}
            WIN38_INI=${DATA_DIR}/config/QRA47.INI XDG_CONFIG_HOME=${DATA_DIR}/config
            XDG_RUNTIME_DIR=${DATA_DIR}/runtime DBUS_SESSION_BUS_ADDRESS=disabled: QT_ACCESSIBILITY=0
            ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${WIN38}
    WORKING_DIRECTORY ${DATA_DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    TIMEOUT 100)
  message("${output}")
  if(EXISTS ${DATA_DIR}/sim38.out)
    file(READ ${DATA_DIR}/sim38.out trace)
    message("${trace}")
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the windowed run of ${script} ended with ${result}")
  endif()
endforeach()
