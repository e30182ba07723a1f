# Run after each link of a test program: writes its --gtest_list_tests output,
# from which CTest makes the program's entries (cmake/CalvornSuites.cmake).
#   cmake -D EXE=<program> -D OUT=<file> -P CalvornListTests.cmake
execute_process(COMMAND "${EXE}" --gtest_list_tests OUTPUT_VARIABLE _list ERROR_VARIABLE _error
                RESULT_VARIABLE _result TIMEOUT 120)
if(NOT _result EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${_result}):\n${_list}${_error}")
endif()
file(WRITE "${OUT}.new" "${_list}")
file(RENAME "${OUT}.new" "${OUT}")
