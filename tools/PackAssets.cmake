# Packs the game data into one zip file, laid out as the APK's assets: the generated pictures,
# sounds and fonts, then the source Resources/ over them (a name in both is the source's, as
# the game's search order has it).
#   cmake -DSOURCE=Resources -DGENERATED=build/Resources -DSTAGE=dir -DOUT=file.zip -P PackAssets.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${GENERATED}/ DESTINATION ${STAGE})
file(COPY ${SOURCE}/ DESTINATION ${STAGE})
file(GLOB entries RELATIVE ${STAGE} ${STAGE}/*)
list(SORT entries)
file(REMOVE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT} --format=zip ${entries}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "the game data cannot be packed into ${OUT}")
endif()
file(REMOVE_RECURSE ${STAGE})
