# Runs the windowed program twice on a private X server (xvfb-run), in one data folder with one
# settings file, on the virtual clock: FIRST is the script of the first run, SECOND that of the
# run after the restart, which checks what the first run's user set. Fails unless both runs end
# with 0. Called by CTest with WIN38, FIRST, SECOND, DATA_DIR and CLOCK. The settings file
# starts as section [Win 38] with PcPrintfFile=1 and LCDstyle=2.
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR}/config)
file(WRITE ${DATA_DIR}/config/QRA47.INI "[Win 38]\nPcPrintfFile=1\nLCDstyle=2\n")
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing (apt-get install -y xvfb)")
endif()
foreach(run FIRST SECOND)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=WIN38_HEADLESS WIN38_CLOCK=${CLOCK} WIN38_SCRIPT=${${run}}
            WIN38_INI=${DATA_DIR}/config/QRA47.INI XDG_CONFIG_HOME=${DATA_DIR}/config
            XDG_RUNTIME_DIR=${DATA_DIR}/runtime DBUS_SESSION_BUS_ADDRESS=disabled: QT_ACCESSIBILITY=0
            ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${WIN38}
    WORKING_DIRECTORY ${DATA_DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    TIMEOUT 100)
  message("${run} run:\n${output}")
  if(NOT result EQUAL 0)
    if(EXISTS ${DATA_DIR}/sim38.out)
      file(READ ${DATA_DIR}/sim38.out trace)
      message("${trace}")
    endif()
    message(FATAL_ERROR "the ${run} windowed run ended with ${result}")
  endif()
endforeach()
