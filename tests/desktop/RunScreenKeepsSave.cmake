# A developer screen that fills in sample coins (--screen revive sets 25) leaves the player's save
# as it was: the save in $XDG_DATA_HOME/bubble/ exports the same before and after.
string(RANDOM LENGTH 12 suffix)
set(home "${WORK_DIR}/screen-save-${suffix}")
file(REMOVE_RECURSE ${home})
set(ENV{XDG_DATA_HOME} ${home})

function(run_program)
  execute_process(COMMAND ${PROGRAM} ${ARGN} RESULT_VARIABLE ran OUTPUT_QUIET ERROR_QUIET)
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "bubble ${ARGN} failed (${ran})")
  endif()
endfunction()

run_program(--headless --frames 30)
run_program(--export-save ${home}/before.json)
run_program(--headless --frames 300 --screen revive)
run_program(--export-save ${home}/after.json)
file(READ ${home}/before.json before)
file(READ ${home}/after.json after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "--screen revive changed the player's save:\nbefore: ${before}\nafter: ${after}")
endif()
file(REMOVE_RECURSE ${home})
