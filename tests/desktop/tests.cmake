# The shipped levels lint clean through the desktop program, as a developer runs it.
if(TARGET bubble)
  add_test(NAME desktop.lint_levels COMMAND $<TARGET_FILE:bubble> --lint-levels)
  set_tests_properties(desktop.lint_levels PROPERTIES TIMEOUT 60)
endif()
