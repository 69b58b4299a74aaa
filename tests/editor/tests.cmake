# The level editor's model (sources, brushes, undo) lives with the desktop program; the suite
# builds it in.
file(GLOB EDITOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/desktop/editor/*.cpp)
target_sources(bubble_tests PRIVATE ${EDITOR_SOURCES})

# A preview is a real picture of the whole board: as wide as the game's screen and, for a level
# deeper than one screen, taller than one.
if(TARGET bubble)
  add_test(NAME editor.preview_png
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubble> -DLEVEL=20 -DOUT=${CMAKE_BINARY_DIR}/preview_test.png
                   -DMIN_HEIGHT=1281 -P ${CMAKE_CURRENT_LIST_DIR}/check_preview.cmake)
  set_tests_properties(editor.preview_png PROPERTIES TIMEOUT 60 ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()

# The editor's measurement runs this very program in the background.
if(TARGET bubble)
  target_compile_definitions(bubble_tests PRIVATE BUBBLE_PROGRAM="$<TARGET_FILE:bubble>")
  add_dependencies(bubble_tests bubble)
endif()

if(TARGET bubble)
  add_test(NAME editor.watched_runs
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubble> -DWORK=${CMAKE_BINARY_DIR}/watched-runs
                   -P ${CMAKE_CURRENT_LIST_DIR}/check_watching.cmake)
  set_tests_properties(editor.watched_runs PROPERTIES TIMEOUT 120 LABELS slow)
endif()

# A preview of a level that has no file is refused, not drawn as an empty board.
if(TARGET bubble)
  add_test(NAME editor.preview_missing_level
           COMMAND $<TARGET_FILE:bubble> --preview 9999 --screenshot ${CMAKE_BINARY_DIR}/no_such_preview.png)
  set_tests_properties(editor.preview_missing_level PROPERTIES WILL_FAIL TRUE TIMEOUT 30
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endif()
