# Runs leapgrid-level solve and lint as a user would. Inputs: TOOL, SAMPLE, WORK_DIR.
file(MAKE_DIRECTORY ${WORK_DIR})
file(READ ${SAMPLE} level)
string(STRIP "${level}" level)

function(expect expect_code expect_text)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expect_code)
    message(FATAL_ERROR "${ARGN}: exit code ${code}, expected ${expect_code}\n${out}\n${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expect_text}")
    message(FATAL_ERROR "${ARGN}: expected \"${expect_text}\" in:\n${out}${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# solve finds taps that win, and they win when checked.
expect(0 "win after [0-9]+ runs\ntaps: [0-9,]+\nsteps: [0-9]+\nhash: [0-9a-f]+\n" solve --level ${level} --jobs 2)
string(REGEX MATCH "taps: ([0-9,]+)" ignored "${output}")
set(taps ${CMAKE_MATCH_1})
expect(0 "outcome: win" check --level ${level} --taps ${taps})
# The budget holds: one run, no win.
expect(1 "no win found in 1 runs" solve --level ${level} --max-runs 1)
# Every limit is checked for its range.
foreach(bad "--max-runs;0" "--max-runs;-1" "--max-runs;1000001" "--max-steps;0" "--max-steps;100001"
            "--window;0" "--window;2000000000" "--jobs;0" "--jobs;257")
  list(GET bad 0 option)
  expect(2 "${option}: Value .* not in range" solve --level ${level} ${bad})
endforeach()

# lint: a sound level passes, with or without its record.
expect(0 "0 errors, 0 warnings" lint ${level})
expect(0 "0 errors, 0 warnings" lint ${level} --record ${taps})
expect(1 "error: the record does not win: death at step [0-9]+ by Spike \\[record-does-not-win\\]\n1 error"
       lint ${level} --record 1)
# A level without an exit and with a third portal: both errors, exit code 1.
string(REPEAT "10," 16 ground)
string(REPEAT "-1," 16 empty)
set(grid "${ground}\n-1,20,-1,110,-1,110,-1,110,-1,-1,-1,-1,-1,-1,-1,-1,")
foreach(i RANGE 2 15)
  string(APPEND grid "\n${empty}")
endforeach()
file(WRITE ${WORK_DIR}/bad.grid "${grid}\n")
execute_process(COMMAND ${TOOL} encode INPUT_FILE ${WORK_DIR}/bad.grid OUTPUT_VARIABLE bad OUTPUT_STRIP_TRAILING_WHITESPACE)
expect(1 "error: the level has no exit.*\\[no-win-point\\]\nerror: the level has 3 portals.*\\[third-portal\\]\n2 errors, 0 warnings"
       lint ${bad})
# Not a level string at all: bad input.
expect(2 "leapgrid-level: " lint "not a level")
