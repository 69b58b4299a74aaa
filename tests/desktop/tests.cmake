# The shipped levels lint clean through the desktop program, as a developer runs it.
if(TARGET bubble)
  add_test(NAME desktop.lint_levels COMMAND $<TARGET_FILE:bubble> --lint-levels)
  set_tests_properties(desktop.lint_levels PROPERTIES TIMEOUT 60)
endif()
# The keys, the game controllers, the focus and the remembered window are tested in the suite
# from their own sources beside the desktop program.
foreach(name ButtonFocus DesktopControls DesktopInput FocusMarker GamepadInput KeyScript KeyboardInput
             LevelAim MapScroll VirtualFinger WindowSettings)
  target_sources(bubble_tests PRIVATE ${CMAKE_SOURCE_DIR}/app/desktop/${name}.cpp)
endforeach()

if(TARGET bubble)
  add_test(NAME desktop.bad_option
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubble>
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/desktop/BadOption.cmake)
endif()

# The developer screens play on a save of their own.
if(TARGET bubble)
  add_test(NAME desktop.screen_keeps_save
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubble> -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/desktop/RunScreenKeepsSave.cmake)
  set_tests_properties(desktop.screen_keeps_save PROPERTIES TIMEOUT 60)
endif()
