# Helpers shared by every folder's CMakeLists.txt.

# mirevo_library(<target> [EXCLUDE_DIRS d...] [DEPS t...])
# One static library from every .cpp below the current folder, except the
# named sub-folders (which are libraries of their own).
function(mirevo_library target)
  cmake_parse_arguments(A "" "" "EXCLUDE_DIRS;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS A_EXCLUDE_DIRS)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  # Coverage for libFuzzer to follow; the tests linking the same library
  # leave its hooks to the sanitizer runtime, which ignores them.
  if(MIREVO_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# mirevo_test(<target> [RECURSE] LIBS t...)
# One GoogleTest executable from every *_test.cpp in the current folder (and,
# with RECURSE, in every folder below it). CTest runs each test case in its
# own process; in the sanitizer builds, where a process of the application's
# tests takes about half a second to start and end, whole suites share one
# (cmake/SuiteTests.cmake).
function(mirevo_test target)
  cmake_parse_arguments(A "RECURSE" "" "LIBS" ${ARGN})
  if(A_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${A_LIBS} mirevo_test_support GTest::gmock)
  mirevo_unoptimised(${target})
  if(MIREVO_SANITIZE OR MIREVO_TSAN)
    mirevo_suite_tests(${target})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# mirevo_unoptimised(<target>)
# Compiles <target>'s own sources without optimisation, whatever the build's
# level: test and replay code spends its time in the libraries it drives,
# which keep the build's level, while at -O1 its GoogleTest and JSON templates
# took a quarter more to compile (two fifths more under the sanitizers).
function(mirevo_unoptimised target)
  target_compile_options(${target} PRIVATE -O0)
  # The dynamic-type check instruments every member call and cast: in this
  # code, mostly GoogleTest's and GoogleMock's machinery, it took two fifths
  # of the compile time under ASan+UBSan. The libraries keep it.
  if(MIREVO_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
  endif()
endfunction()

# mirevo_suite_tests(<target>)
# One CTest test per group of whole GoogleTest suites of <target>, listed when
# CTest starts (cmake/SuiteTests.cmake), so that new suites need no new
# configuration.
function(mirevo_suite_tests target)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(SUITE_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
set(SUITE_TARGET ${target})
set(SUITE_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(SUITE_TIMEOUT 600)
set(SUITE_GROUP_CASES 30)
include([==[${CMAKE_SOURCE_DIR}/cmake/SuiteTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# mirevo_fuzz(<name> SOURCE f.cpp LIBS t...)
# A fuzz target and its test (MIREVO_FUZZ): libFuzzer runs every seed in
# fuzz/corpus/<name> and then fuzzes for MIREVO_FUZZ_SECONDS, keeping what it
# finds in the build's own corpus folder.
function(mirevo_fuzz name)
  cmake_parse_arguments(A "" "SOURCE" "LIBS" ${ARGN})
  add_executable(fuzz_${name} ${A_SOURCE})
  target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
  # Fuzz targets may share the tests' helpers ("tests/support/...").
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  mirevo_unoptimised(fuzz_${name})
  set(seeds ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  if(NOT IS_DIRECTORY ${seeds})
    message(FATAL_ERROR "fuzz target ${name} has no seed inputs: put them in fuzz/corpus/${name}/, one file each")
  endif()
  set(found ${CMAKE_BINARY_DIR}/corpus/${name})
  file(MAKE_DIRECTORY ${found})
  add_test(NAME fuzz.${name}
           COMMAND fuzz_${name} -max_total_time=${MIREVO_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 ${found} ${seeds})
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 600 LABELS fuzz)
endfunction()

# mirevo_require_folders(<base> <folder>...)
# Stops with an error naming every listed folder below <base> that holds no
# CMakeLists.txt. Also runs as a script (cmake -DBASE=… -DFOLDERS=… -P).
function(mirevo_require_folders base)
  set(missing "")
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${base}/${dir}/CMakeLists.txt)
      list(APPEND missing ${dir})
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR "listed source folders missing (misspelt?): ${missing}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  mirevo_require_folders(${BASE} ${FOLDERS})
endif()
