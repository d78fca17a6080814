# Runs programs A and B and fails unless both succeed with the same, non-empty output.
# Each program starts from an empty store in DATA: what one run saves must not become what the
# other reads.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${DATA} ${A} OUTPUT_VARIABLE out_a RESULT_VARIABLE rc_a)
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${DATA} ${B} OUTPUT_VARIABLE out_b RESULT_VARIABLE rc_b)
if(NOT rc_a EQUAL 0 OR NOT rc_b EQUAL 0)
  message(FATAL_ERROR "a program failed: ${rc_a} ${rc_b}")
endif()
# The device's log names a unique host, made from the clock: it is no part of the match.
string(REGEX REPLACE "Unique Host Name: [^\n]*\n" "" out_a "${out_a}")
string(REGEX REPLACE "Unique Host Name: [^\n]*\n" "" out_b "${out_b}")
if(out_a STREQUAL "" OR NOT out_a STREQUAL out_b)
  message(FATAL_ERROR "outputs differ:\n${out_a}\n---\n${out_b}")
endif()
string(LENGTH "${out_a}" n)
message(STATUS "same output, ${n} bytes")
