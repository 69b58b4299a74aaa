# The desktop program on a machine without a display: asked for a window it says in one line
# what is missing and exits with 1; a screenshot needs no display and is still written.
#   cmake -DPROGRAM=... -DWORK_DIR=... -P RunWithoutDisplay.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY)

# No display at all, and a display named that is not there.
foreach(case "--unset=SDL_VIDEODRIVER|^bubble: no display to open the window on"
             "DISPLAY=:4711;SDL_VIDEODRIVER=x11|^bubble: the display cannot be opened")
  string(REPLACE "|" ";" case "${case}")
  list(GET case -1 expected)
  list(REMOVE_AT case -1)
  execute_process(COMMAND ${no_display} ${case} ${PROGRAM} --frames 1 --save-dir ${WORK_DIR}/save
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  if(NOT status EQUAL 1 OR NOT lines EQUAL 1 OR NOT err MATCHES "${expected}")
    message(FATAL_ERROR "with ${case} the window run ended with \"${status}\", saying:\n${err}${out}")
  endif()
endforeach()

execute_process(COMMAND ${no_display} --unset=SDL_VIDEODRIVER ${PROGRAM} --screenshot ${WORK_DIR}/shot.png
                        --frames 2 --save-dir ${WORK_DIR}/save
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK_DIR}/shot.png)
  message(FATAL_ERROR "without a display the screenshot failed (${status}):\n${err}${out}")
endif()
