# The bot plays in the suite from its own sources beside the desktop program (main.cpp stays out).
file(GLOB BOT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/desktop/bot/*.cpp)
target_sources(bubble_tests PRIVATE ${BOT_SOURCES})

# Every shipped level played once by the bot in the normal build: it must end (won or lost)
# within the frame cap, so that no level hangs a player, with the result line and hash recorded
# for its level file in shipped-results.txt (see CheckBotResult.cmake).
if(TARGET bubble)
  file(GLOB SHIPPED_LEVELS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Resources/EmigratedLeve/Level_*.json)
  foreach(level_file ${SHIPPED_LEVELS})
    string(REGEX REPLACE ".*Level_([0-9]+)\\.json$" "\\1" level ${level_file})
    add_test(NAME bot.level_${level}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubble> -DLEVEL=${level} -DLEVEL_FILE=${level_file}
                     -DRESULTS=${CMAKE_CURRENT_LIST_DIR}/shipped-results.txt -P ${CMAKE_CURRENT_LIST_DIR}/CheckBotResult.cmake)
    set_tests_properties(bot.level_${level} PROPERTIES TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS slow)
  endforeach()
endif()
