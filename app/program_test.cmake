# The leapgrid program as a process: --help, no display, a missing art table,
# a broken input script, and the screenshot mode writing its PNG.
# Run by CTest with -DGAME=<leapgrid> -DWORK_DIR=<scratch folder>.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(expect_run name expected_code expected_text)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "${expected_code}")
    message(FATAL_ERROR "${name}: exit ${code}, expected ${expected_code}\n${out}\n${err}")
  endif()
  string(FIND "${out}${err}" "${expected_text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: output lacks \"${expected_text}\"\n${out}\n${err}")
  endif()
endfunction()

expect_run(help 0 "--screenshot" ${GAME} --help)
expect_run(usage 2 "--frames" ${GAME} --screenshot ${WORK_DIR}/x.png)

# No display: a clear message and exit 1, and no save folder made.
expect_run(no-display 1 "no display can be opened"
  ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=no-such-driver
  ${GAME} --data-dir ${WORK_DIR}/save-a --screenshot ${WORK_DIR}/a.png --frames 1)
if(EXISTS ${WORK_DIR}/save-a)
  message(FATAL_ERROR "no-display: the save folder was made")
endif()

# No art table: the error names it, and no save data is written.
file(MAKE_DIRECTORY ${WORK_DIR}/empty-content)
expect_run(no-art 1 "sprites.json"
  ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LEAPGRID_CONTENT_DIR=${WORK_DIR}/empty-content
  ${GAME} --data-dir ${WORK_DIR}/save-b --screenshot ${WORK_DIR}/b.png --frames 1)
if(EXISTS ${WORK_DIR}/save-b)
  message(FATAL_ERROR "no-art: the save folder was made")
endif()

# A missing font is named.
expect_run(no-font 1 "no-font.ttc"
  ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LEAPGRID_FONT=${WORK_DIR}/no-font.ttc
  ${GAME} --data-dir ${WORK_DIR}/save-c --screenshot ${WORK_DIR}/c.png --frames 1)

file(WRITE ${WORK_DIR}/bad.txt "10 tap 0.5\n")
expect_run(bad-script 1 "bad.txt line 1"
  ${GAME} --data-dir ${WORK_DIR}/save-d --screenshot ${WORK_DIR}/d.png --frames 1 --input ${WORK_DIR}/bad.txt)

# The screenshot mode: past the logo into the start screen, a tap, a PNG.
file(WRITE ${WORK_DIR}/script.txt "200 key enter\n210 tap 0.5 0.4\n")
expect_run(screenshot 0 ""
  ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  ${GAME} --data-dir ${WORK_DIR}/save-e --screenshot ${WORK_DIR}/e.png --frames 220 --input ${WORK_DIR}/script.txt)
file(SIZE ${WORK_DIR}/e.png size)
if(size LESS 10000)
  message(FATAL_ERROR "screenshot: ${WORK_DIR}/e.png is only ${size} bytes")
endif()
file(READ ${WORK_DIR}/e.png magic LIMIT 4 HEX)
if(NOT magic STREQUAL "89504e47")
  message(FATAL_ERROR "screenshot: not a PNG (${magic})")
endif()

# A language named on the command line is kept as the player's choice.
expect_run(language 0 ""
  ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  ${GAME} --data-dir ${WORK_DIR}/save-f --language zh --screenshot ${WORK_DIR}/f.png --frames 190)
file(READ ${WORK_DIR}/save-f/preferences.json prefs)
string(FIND "${prefs}" "\"Language\": \"Chinese\"" at)
if(at EQUAL -1)
  string(FIND "${prefs}" "\"Language\":\"Chinese\"" at)
endif()
if(at EQUAL -1)
  message(FATAL_ERROR "language: the choice was not kept: ${prefs}")
endif()
