# Runs a program and says whether it ran for at least a given time, so that a test can ask for
# both its output and its duration:
#   cmake -DPROGRAM=<file> "-DARGS=<arg>;<arg>" -DMIN_MS=<ms> -P TimedRun.cmake
string(TIMESTAMP start "%s%f")
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE result)
string(TIMESTAMP end "%s%f")
math(EXPR ms "(${end} - ${start}) / 1000")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${result}) after ${ms} ms")
elseif(ms LESS MIN_MS)
  message(FATAL_ERROR "${PROGRAM} ran for only ${ms} ms")
endif()
message(STATUS "ran for at least ${MIN_MS} ms (${ms} ms)")
