# The shipped levels lint clean through the desktop program, as a developer runs it.
if(TARGET bubble)
  add_test(NAME desktop.lint_levels COMMAND $<TARGET_FILE:bubble> --lint-levels)
  set_tests_properties(desktop.lint_levels PROPERTIES TIMEOUT 60)
endif()

if(TARGET bubble)
  add_test(NAME desktop.bad_option
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubble>
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/desktop/BadOption.cmake)
endif()
