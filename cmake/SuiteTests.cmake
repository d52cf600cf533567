# Included by CTest as it starts, once for each test executable of the
# ASan+UBSan build: adds one test per GoogleTest suite, named
# "<executable>:<suite>", which runs the suite's cases in one process.
# Expects SUITE_EXECUTABLE, SUITE_TARGET, SUITE_DIR and SUITE_TIMEOUT.
# Run as a script (cmake -DLISTING_FILE=<saved --gtest_list_tests> -P) it
# prints the suites of that listing.

# mirevo_gtest_suites(<suites-var> <cases-var> <what --gtest_list_tests printed>)
# A suite's line starts in the first column ("Suite.", "Prefix/Suite.",
# "Suite/0.  # TypeParam = …"); its cases are indented below it. <cases-var>
# gets each suite's number of cases, in the same order.
function(mirevo_gtest_suites suites_out cases_out listing)
  # A parameter's text may hold ";" or an unmatched "[", which would split
  # lines wrongly or join them.
  string(REGEX REPLACE "[][;]" "_" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(cases "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
      list(APPEND suites "${CMAKE_MATCH_1}")
      list(APPEND cases 0)
    elseif(line MATCHES "^  [^ ]" AND NOT cases STREQUAL "")
      # A case of the last suite: its count goes up by one.
      list(POP_BACK cases count)
      math(EXPR count "${count} + 1")
      list(APPEND cases ${count})
    endif()
  endforeach()
  set(${suites_out} "${suites}" PARENT_SCOPE)
  set(${cases_out} "${cases}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(READ "${LISTING_FILE}" listing)
  mirevo_gtest_suites(suites cases "${listing}")
  message("suites: ${suites} cases: ${cases}")
  return()
endif()

if(NOT EXISTS "${SUITE_EXECUTABLE}")
  add_test("${SUITE_TARGET}_NOT_BUILT" "${SUITE_TARGET}_NOT_BUILT")
  return()
endif()
execute_process(COMMAND "${SUITE_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${SUITE_DIR}" TIMEOUT 60
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${SUITE_EXECUTABLE} failed (${result}):\n${listing}${errors}")
endif()
mirevo_gtest_suites(suites cases "${listing}")
# With no timings yet (a fresh build), CTest starts the costliest first: the
# suites with the most cases, so that a long one does not start last.
foreach(suite count IN ZIP_LISTS suites cases)
  add_test("${SUITE_TARGET}:${suite}" "${SUITE_EXECUTABLE}" "--gtest_filter=${suite}.*")
  set_tests_properties("${SUITE_TARGET}:${suite}" PROPERTIES
                       WORKING_DIRECTORY "${SUITE_DIR}" TIMEOUT ${SUITE_TIMEOUT} COST ${count})
endforeach()
