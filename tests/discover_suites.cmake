# Run after a test program is linked: lists its tests and writes CTEST_FILE, one ctest test for
# each test suite of the program (its cases run in one process, in their order), so that the
# run starts one process a suite rather than one a case.
# Inputs: TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${TEST_WORKING_DIR}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot list the tests of ${TEST_EXECUTABLE} (exit ${result}):\n${listing}${errors}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
    # A suite's line starts in the first column and ends with a dot (a typed or parameterised
    # suite adds a comment after it); its cases follow, indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        string(APPEND script "add_test([=[${suite}]=] [==[${TEST_EXECUTABLE}]==] [=[--gtest_filter=${suite}.*]=])\n"
               "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==])\n")
    endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
