# The game data packed into one zip by the build's own packing step, and levels played headless by
# the bot from that archive alone (no folder on the search path): each run's result line, hash
# included, is the same as the run from the folders.
#   cmake -DPROGRAM=... -DSOURCE=... -DGENERATED=... -DPACK=PackAssets.cmake -DWORK_DIR=... -P RunFromArchive.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(zip ${WORK_DIR}/assets.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DGENERATED=${GENERATED} -DSTAGE=${WORK_DIR}/stage
                        -DOUT=${zip} -P ${PACK}
                RESULT_VARIABLE packed)
if(NOT packed EQUAL 0 OR NOT EXISTS ${zip})
  message(FATAL_ERROR "packing the game data failed")
endif()

foreach(level 2 12)
  set(run ${PROGRAM} --headless --level ${level} --seed 7 --bot average)
  execute_process(COMMAND ${run} OUTPUT_VARIABLE from_folders RESULT_VARIABLE folders_status ERROR_QUIET)
  execute_process(COMMAND ${run} --assets ${zip} OUTPUT_VARIABLE from_zip RESULT_VARIABLE zip_status
                  ERROR_VARIABLE zip_log)
  if(NOT folders_status EQUAL 0 OR NOT zip_status EQUAL 0 OR NOT from_folders MATCHES "\"hash\"")
    message(FATAL_ERROR "level ${level}: a run failed (${folders_status}, ${zip_status}):\n${zip_log}")
  endif()
  if(NOT from_zip STREQUAL from_folders)
    message(FATAL_ERROR "level ${level} from the zip:\n${from_zip}differs from the folders:\n${from_folders}")
  endif()
  message("level ${level}: ${from_zip}")
endforeach()
