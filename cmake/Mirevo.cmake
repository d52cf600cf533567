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
endfunction()

# mirevo_test(<target> LIBS t...)
# One GoogleTest executable from every *_test.cpp in the current folder;
# CTest runs each test case in its own process.
function(mirevo_test target)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${A_LIBS} mirevo_test_support GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
endfunction()

# mirevo_fuzz(<name> SOURCE f.cpp LIBS t...)
# A fuzz target built with the project's own bounded driver, so that it runs
# under any compiler and inside `make test`.
function(mirevo_fuzz name)
  cmake_parse_arguments(A "" "SOURCE" "LIBS" ${ARGN})
  add_executable(fuzz_${name} ${A_SOURCE})
  target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS} mirevo_fuzz_driver)
  # Fuzz targets may share the tests' helpers ("tests/support/...").
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME fuzz.${name} COMMAND fuzz_${name} --seconds=3)
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 120 LABELS fuzz)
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
