cmake_minimum_required(VERSION 3.25)
# cmake -DFIXTURE=<fixture folder> -DCHECKER=<CheckIncludes.cmake> -P CheckFixture.cmake
# Runs the include checker on a fixture's small tree (its ladder.txt and folders). The fixture's
# expected.txt holds the one line the checker must print: a fixture that holds a fault must
# fail the checker with that fault and no other; the clean fixture must pass with that line.
file(READ ${FIXTURE}/expected.txt expected)
string(STRIP "${expected}" expected)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DLADDER=${FIXTURE}/ladder.txt -DSOURCE_DIR=${FIXTURE} -P ${CHECKER}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
# CMake wraps long messages; compare them as one line.
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
string(FIND "${flat}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the checker did not say: ${expected}\nIt said:\n${out}")
endif()
if(expected MATCHES "folders checked$")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the checker failed on a clean tree:\n${out}")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "the checker passed a tree with a fault:\n${out}")
  endif()
  if(NOT flat MATCHES " 1 include-ladder fault\\(s\\)")
    message(FATAL_ERROR "the fixture should show exactly one fault:\n${out}")
  endif()
endif()
message(STATUS "${expected}")
