# One static library per layer, built from every .cpp below the layer's folder
# except the tests; the tests of a layer form one GoogleTest program whose
# cases CTest discovers one by one (so `ctest -R QyStringTest` works).

function(calvorn_layer name)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER _sources EXCLUDE REGEX "_test\\.cpp$")
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

function(calvorn_layer_tests name)
  if(NOT CALVORN_TESTS)
    return()
  endif()
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name}_tests ${_tests})
  target_link_libraries(${name}_tests PRIVATE calvorn_test_support ${name} GTest::gmock GTest::gtest_main)
  # SDL's offscreen video and dummy audio drivers come from the environment
  # that ./dev test sets; a test that needs the headless backend selects it.
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 120)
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
