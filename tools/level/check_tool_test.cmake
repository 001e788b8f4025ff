# Runs leapgrid-level check as a user would. Inputs: TOOL, LEVEL_FILE.
file(READ ${LEVEL_FILE} doc)
string(JSON level GET "${doc}" levelStr)
string(JSON record GET "${doc}" record)
string(JSON hash GET "${doc}" hash)

function(check expect_code expect_text)
  execute_process(COMMAND ${TOOL} check --level ${level} ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expect_code)
    message(FATAL_ERROR "check ${ARGN}: exit code ${code}, expected ${expect_code}\n${out}\n${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expect_text}")
    message(FATAL_ERROR "check ${ARGN}: expected \"${expect_text}\" in:\n${out}${err}")
  endif()
endfunction()

# The record wins, replayed or tapped live, with the recorded hash.
check(0 "outcome: win\nsteps: [0-9]+\nticks: ${record}\nhash: ${hash}" --record ${record})
check(0 "hash: ${hash}" --taps ${record})
# Without jumps the first hazard kills.
check(1 "outcome: death at step [0-9]+ by [A-Za-z]+" )
check(1 "outcome: time-out\nsteps: 10\n" --max-steps 10)
# Bad input: one line on standard error and exit code 2.
check(2 "--record: .*not a decimal integer" --record 12,x)
check(2 "either --record or --taps" --record 1 --taps 1)
# Step limits out of range are refused before anything runs.
foreach(bad 0 -5 10000001 2000000000)
  check(2 "--max-steps: Value ${bad} not in range" --max-steps ${bad})
endforeach()
