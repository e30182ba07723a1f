# One static library per layer, built from every .cpp below the layer's folder
# except the tests; the tests of a layer form one GoogleTest program, whose
# suites CTest runs one process each (cmake/CalvornSuites.cmake), so
# `ctest -R QyStringTest` runs that suite.

include(CheckPIESupported)
include(${CMAKE_CURRENT_LIST_DIR}/CalvornUnity.cmake)
check_pie_supported(LANGUAGES CXX)

function(calvorn_layer name)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER _sources EXCLUDE REGEX "_test\\.cpp$")
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    calvorn_unity(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# A program that the tests start, often: linked without position
# independence, so that starting it applies no relocations to its data (a
# position-independent test program under the sanitizers has millions, and
# spent two seconds of processor time on them at each start). Under the
# sanitizers it takes the test programs' defaults for them. With the tests it
# runs in user folders of its own (tests/TestFolders.cpp).
function(calvorn_fast_start target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  if(CALVORN_SANITIZE)
    target_link_libraries(${target} PRIVATE calvorn_sanitizer_defaults)
  endif()
  if(TARGET calvorn_test_folders)
    target_link_libraries(${target} PRIVATE calvorn_test_folders)
  endif()
endfunction()

# calvorn_layer_tests(<layer>)
# The layer's *_test.cpp files as the program <layer>_tests, compiled in
# batches of up to CALVORN_UNITY_TEST_BATCH files of one folder, with
# GoogleTest, GoogleMock and the standard headers most tests use precompiled
# once for all test programs (CALVORN_PCH). Only headers from outside the
# project are precompiled: they are the same in every clone, so a
# precompiled header that ccache hands back can never carry older project
# code than the sources.
function(calvorn_layer_tests name)
  if(NOT CALVORN_TESTS)
    return()
  endif()
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name}_tests ${_tests})
  calvorn_unity(${name}_tests BATCH ${CALVORN_UNITY_TEST_BATCH})
  target_link_libraries(${name}_tests PRIVATE calvorn_test_support ${name} GTest::gmock GTest::gtest_main)
  # The test files themselves are compiled without optimisation: they are
  # most of the build's processor time, and the time of a test goes to the
  # code under test, which keeps the configuration's optimisation.
  target_compile_options(${name}_tests PRIVATE ${CALVORN_TEST_CODE_OPTIONS} -O0)
  # One precompiled header serves every test program: the first one made
  # compiles it and the others reuse it, as their compile options are the same.
  if(CALVORN_PCH)
    # CMake compiles its users with -Winvalid-pch, an error with -Werror: a
    # header that does not fit is not silently left unused.
    get_property(_first GLOBAL PROPERTY CALVORN_TEST_PCH_TARGET)
    if(_first)
      target_precompile_headers(${name}_tests REUSE_FROM ${_first})
    else()
      target_precompile_headers(${name}_tests PRIVATE ${CALVORN_TEST_PRECOMPILED_HEADERS})
      set_property(GLOBAL PROPERTY CALVORN_TEST_PCH_TARGET ${name}_tests)
    endif()
  endif()
  calvorn_fast_start(${name}_tests)
  calvorn_register_tests(${name}_tests)
endfunction()

# Registers a GoogleTest program's suites with CTest. After each link the
# program lists its cases into a file; CTest reads it when it starts and
# makes one entry per suite and one per case that must run alone.
function(calvorn_register_tests target)
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_list.txt")
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(
    TARGET ${target} POST_BUILD BYPRODUCTS "${_list}"
    COMMAND ${CMAKE_COMMAND} -D "EXE=$<TARGET_FILE:${target}>" -D "OUT=${_list}" -P
            "${PROJECT_SOURCE_DIR}/cmake/CalvornListTests.cmake"
    VERBATIM)
  file(
    GENERATE
    OUTPUT "${_include}"
    CONTENT
      "set(_calvorn_exe [==[$<TARGET_FILE:${target}>]==])
set(_calvorn_list [==[${_list}]==])
set(_calvorn_alone [==[${PROJECT_SOURCE_DIR}/tests/run-alone.txt]==])
set(_calvorn_serial_file [==[${PROJECT_SOURCE_DIR}/tests/run-serial.txt]==])
set(_calvorn_workdir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/CalvornSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()

# Links a layer to the one below it, whether either is still header-only.
function(calvorn_link_layer name below)
  get_target_property(_type ${name} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${below})
  else()
    target_link_libraries(${name} PUBLIC ${below})
  endif()
endfunction()
