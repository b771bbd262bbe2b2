# Runs one test script through the built program in a fresh data folder and fails the test
# unless the program ends with code 0. Called by CTest with WIN38, SCRIPT, DATA_DIR and CLOCK.
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env WIN38_HEADLESS=1 WIN38_CLOCK=${CLOCK} WIN38_SCRIPT=${SCRIPT}
          XDG_CONFIG_HOME=${DATA_DIR}/config XDG_RUNTIME_DIR=${DATA_DIR}/runtime ${WIN38}
  WORKING_DIRECTORY ${DATA_DIR}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  TIMEOUT 100)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the script ${SCRIPT} ended with ${result}")
endif()
