# One shipped level played by the bot (seed 1, average skill): the run must end, and its result
# line must be the one recorded in RESULTS for this level file (tools/bot-results.py records
# them). A level without a recorded line, or whose file changed since, is only held to ending.
#   cmake -DPROGRAM=bubble -DLEVEL=N -DLEVEL_FILE=.../Level_N.json -DRESULTS=... -P CheckBotResult.cmake
execute_process(COMMAND ${PROGRAM} --headless --level ${LEVEL} --seed 1 --bot average
                OUTPUT_VARIABLE out RESULT_VARIABLE status ERROR_QUIET)
string(REGEX MATCH "{[^\n]*}" line "${out}")
if(NOT status EQUAL 0 OR NOT line)
  message(FATAL_ERROR "level ${LEVEL}: the bot's run failed (exit ${status}): ${out}")
endif()
if(NOT line MATCHES "\"ended\": true")
  message(FATAL_ERROR "level ${LEVEL}: the run did not end within the frame cap: ${line}")
endif()
file(STRINGS ${RESULTS} recorded REGEX "^${LEVEL} ")
if(NOT recorded)
  message(STATUS "level ${LEVEL}: no recorded result line (tools/bot-results.py records it)")
  return()
endif()
string(REGEX MATCH "^${LEVEL} ([0-9a-f]+) (.*)$" parts "${recorded}")
set(recorded_sha ${CMAKE_MATCH_1})
set(expected ${CMAKE_MATCH_2})
file(SHA256 ${LEVEL_FILE} sha)
if(NOT sha STREQUAL recorded_sha)
  message(STATUS "level ${LEVEL}: the level file changed since its line was recorded; "
                 "run tools/bot-results.py to record it again")
  return()
endif()
if(NOT line STREQUAL expected)
  message(FATAL_ERROR "level ${LEVEL}: the bot's result line changed.\n  recorded: ${expected}\n  now:      ${line}\n"
                      "If the game's rules changed on purpose, record the lines again with tools/bot-results.py.")
endif()
message(STATUS "level ${LEVEL}: ${line}")
