# Included by CTest as it starts, once for each test executable of the
# sanitizer builds: adds one test per group of whole GoogleTest suites, named
# "<executable>:<first suite>" (with " and <n> more" when it holds several),
# which runs their cases in one process. A process of these builds spends
# about half a second starting and searching its memory for leaks at its end,
# so suites share one up to SUITE_GROUP_CASES cases; a larger suite has one
# to itself.
# Expects SUITE_EXECUTABLE, SUITE_TARGET, SUITE_DIR, SUITE_TIMEOUT and
# SUITE_GROUP_CASES. Run as a script (cmake -DLISTING_FILE=<saved
# --gtest_list_tests> -DSUITE_GROUP_CASES=<n> -P) it prints the suites of that
# listing and the groups they make.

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

# mirevo_suite_groups(<groups-var> <costs-var> <suites> <cases> <most cases>)
# Runs of consecutive suites of at most <most cases> cases together, each
# group a GoogleTest filter ("A.*:B.*"); <costs-var> gets each group's cases.
function(mirevo_suite_groups groups_out costs_out suites cases most)
  set(groups "")
  set(costs "")
  set(filter "")
  set(total 0)
  foreach(suite count IN ZIP_LISTS suites cases)
    math(EXPR together "${total} + ${count}")
    if(NOT filter STREQUAL "" AND together GREATER most)
      list(APPEND groups "${filter}")
      list(APPEND costs ${total})
      set(filter "")
      set(total 0)
    endif()
    if(filter STREQUAL "")
      set(filter "${suite}.*")
    else()
      string(APPEND filter ":${suite}.*")
    endif()
    math(EXPR total "${total} + ${count}")
  endforeach()
  if(NOT filter STREQUAL "")
    list(APPEND groups "${filter}")
    list(APPEND costs ${total})
  endif()
  set(${groups_out} "${groups}" PARENT_SCOPE)
  set(${costs_out} "${costs}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(READ "${LISTING_FILE}" listing)
  mirevo_gtest_suites(suites cases "${listing}")
  mirevo_suite_groups(groups costs "${suites}" "${cases}" ${SUITE_GROUP_CASES})
  message("suites: ${suites} cases: ${cases} groups: ${groups} costs: ${costs}")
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
mirevo_suite_groups(groups costs "${suites}" "${cases}" ${SUITE_GROUP_CASES})
# With no timings yet (a fresh build), CTest starts the costliest first: the
# groups with the most cases, so that a long one does not start last.
foreach(filter count IN ZIP_LISTS groups costs)
  string(REPLACE ":" ";" members "${filter}")
  list(LENGTH members size)
  string(REGEX REPLACE "[.][*]:.*|[.][*]$" "" name "${filter}")
  if(size GREATER 1)
    math(EXPR others "${size} - 1")
    string(APPEND name " and ${others} more")
  endif()
  add_test("${SUITE_TARGET}:${name}" "${SUITE_EXECUTABLE}" "--gtest_filter=${filter}")
  set_tests_properties("${SUITE_TARGET}:${name}" PROPERTIES
                       WORKING_DIRECTORY "${SUITE_DIR}" TIMEOUT ${SUITE_TIMEOUT} COST ${count})
endforeach()
