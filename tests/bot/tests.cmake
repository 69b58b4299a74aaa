# The bot plays in the suite from its own sources beside the desktop program (main.cpp stays out).
file(GLOB BOT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/desktop/bot/*.cpp)
target_sources(bubble_tests PRIVATE ${BOT_SOURCES})
