# One CTest test for each test suite of a window test binary: the suite's tests run one
# after another in one process, on one display. Starting the toolkit and a display costs
# most of the time a window test takes; once per suite, not once per test.
#
#   add_suite_tests(TARGET [PREFIX p] [TIMEOUT s] [LABELS l...] [ENVIRONMENT e...])
#
# The suites are listed when CTest starts, from the binary as then built, as the tests
# of gtest_discover_tests' PRE_TEST mode are. A test is named after its suite, behind
# PREFIX; its TARGET's CROSSCOMPILING_EMULATOR runs it.
function(add_suite_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "PREFIX;TIMEOUT" "LABELS;ENVIRONMENT")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_${ARG_PREFIX}suites.cmake")
  file(GENERATE OUTPUT "${script}" CONTENT
"set(binary [==[$<TARGET_FILE:${target}>]==])
set(runner [==[$<TARGET_PROPERTY:${target},CROSSCOMPILING_EMULATOR>]==])
execute_process(COMMAND \"\${binary}\" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  # A binary that cannot list its tests fails as one test, which shows why.
  add_test([==[${ARG_PREFIX}${target}_listing]==] \"\${binary}\" --gtest_list_tests)
  return()
endif()
string(REPLACE \"\\n\" \";\" lines \"\${listing}\")
foreach(line IN LISTS lines)
  if(line MATCHES \"^([A-Za-z0-9_/]+)\\\\.\")
    set(suite \"\${CMAKE_MATCH_1}\")
    add_test(\"${ARG_PREFIX}\${suite}\" \${runner} \"\${binary}\" \"--gtest_filter=\${suite}.*\")
    set_tests_properties(\"${ARG_PREFIX}\${suite}\" PROPERTIES
      WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]
      TIMEOUT ${ARG_TIMEOUT}
      LABELS [==[${ARG_LABELS}]==]
      ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
