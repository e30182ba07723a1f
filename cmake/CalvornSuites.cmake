# The CTest entries of one GoogleTest program, read by CTest when it starts
# (the program's include file sets the variables below and includes this).
#
#   _calvorn_exe       the test program
#   _calvorn_list      its --gtest_list_tests output, written after each link
#   _calvorn_alone     tests/run-alone.txt: the cases that need a process each
#   _calvorn_workdir   the folder the tests run in
#   _calvorn_serial_file tests/run-serial.txt: the suites that run with no
#                      other test beside them
#
# Each suite runs in one process (`--gtest_filter=Suite.*`), as the test named
# after the suite, so `ctest -R QyStringTest` runs it; GoogleTest's output, in
# the CTest log, names each failing case. A case that matches a line of the
# run-alone file is left out of its suite's process and runs in one of its own,
# as the test Suite.Case.

if(NOT EXISTS "${_calvorn_list}")
  get_filename_component(_calvorn_name "${_calvorn_exe}" NAME)
  add_test(${_calvorn_name}_NOT_BUILT ${_calvorn_name}_NOT_BUILT)
  return()
endif()

# The patterns of the run-alone file: "Suite.Case" or "Suite.*", then the reason.
set(_calvorn_patterns "")
if(EXISTS "${_calvorn_alone}")
  file(STRINGS "${_calvorn_alone}" _calvorn_lines)
  foreach(_line IN LISTS _calvorn_lines)
    if(_line MATCHES "^([^# \t]+)")
      string(REPLACE "." "\\." _regex "${CMAKE_MATCH_1}")
      string(REPLACE "*" ".*" _regex "${_regex}")
      list(APPEND _calvorn_patterns "^${_regex}$")
    endif()
  endforeach()
endif()

# The suites of the run-serial file: the first word of each line.
set(_calvorn_serial "")
if(EXISTS "${_calvorn_serial_file}")
  file(STRINGS "${_calvorn_serial_file}" _calvorn_lines)
  foreach(_line IN LISTS _calvorn_lines)
    if(_line MATCHES "^([^# \t]+)")
      list(APPEND _calvorn_serial "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

function(_calvorn_add_suite suite cases alone)
  if(cases)
    set(_filter "${suite}.*")
    if(alone)
      list(JOIN alone ":" _negative)
      string(APPEND _filter "-${_negative}")
    endif()
    add_test("${suite}" "${_calvorn_exe}" "--gtest_filter=${_filter}")
    # A suite whose cases partly skip passes (GoogleTest's output says which
    # skipped and why); only a single case can be reported as skipped.
    set_tests_properties("${suite}" PROPERTIES WORKING_DIRECTORY "${_calvorn_workdir}")
  endif()
  foreach(_case IN LISTS alone)
    add_test("${_case}" "${_calvorn_exe}" "--gtest_filter=${_case}")
    set_tests_properties("${_case}" PROPERTIES WORKING_DIRECTORY "${_calvorn_workdir}" SKIP_REGULAR_EXPRESSION
                                               "\\[  SKIPPED \\]")
  endforeach()
  list(FIND _calvorn_serial "${suite}" _serial)
  if(_serial GREATER -1)
    set(_names ${alone})
    if(cases)
      list(APPEND _names "${suite}")
    endif()
    if(_names)
      set_tests_properties(${_names} PROPERTIES RUN_SERIAL TRUE)
    endif()
  endif()
endfunction()

file(STRINGS "${_calvorn_list}" _calvorn_lines)
set(_suite "")
set(_cases "")
set(_alone "")
foreach(_line IN LISTS _calvorn_lines)
  if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    _calvorn_add_suite("${_suite}" "${_cases}" "${_alone}")
    set(_suite "${CMAKE_MATCH_1}")
    set(_cases "")
    set(_alone "")
  elseif(_suite AND _line MATCHES "^  ([^ ]+)")
    set(_case "${_suite}.${CMAKE_MATCH_1}")
    set(_single FALSE)
    foreach(_pattern IN LISTS _calvorn_patterns)
      if(_case MATCHES "${_pattern}")
        set(_single TRUE)
      endif()
    endforeach()
    if(_single)
      list(APPEND _alone "${_case}")
    else()
      list(APPEND _cases "${_case}")
    endif()
  endif()
endforeach()
_calvorn_add_suite("${_suite}" "${_cases}" "${_alone}")
