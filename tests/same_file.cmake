# Fails unless the file ACTUAL (made by the build) equals the committed file EXPECTED, naming the
# first differing row; the build target UPDATE copies ACTUAL over EXPECTED.
include(${CMAKE_CURRENT_LIST_DIR}/first_difference.cmake)

if(NOT EXISTS ${ACTUAL})
  message(FATAL_ERROR "the build made no ${ACTUAL}")
endif()
if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "${EXPECTED} is missing; `cmake --build <build folder> --target ${UPDATE}` writes it")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ACTUAL} ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  first_difference(${ACTUAL} ${EXPECTED} where)
  message(FATAL_ERROR "${EXPECTED} is not the one the build makes from its sources: ${where}\n"
                      "`cmake --build <build folder> --target ${UPDATE}` brings it up to date")
endif()
