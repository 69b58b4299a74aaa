# The desktop program's own checks: a headless run, a real window (under Xvfb when it is
# installed, else SDL's dummy video driver), and the screenshot test inside bubble_tests, which
# starts the program and reads its picture.
if(TARGET bubble)
  add_dependencies(bubble_tests bubble)
  # The demo scene is tested headless too, from its own sources (main.cpp stays out).
  file(GLOB DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/desktop/demo/*.cpp)
  target_sources(bubble_tests PRIVATE ${DEMO_SOURCES})
  target_compile_definitions(bubble_tests PRIVATE BUBBLE_DESKTOP_PROGRAM="$<TARGET_FILE:bubble>")

  set(desktop_save ${CMAKE_CURRENT_BINARY_DIR}/desktop-save)
  add_test(NAME desktop.headless
           COMMAND $<TARGET_FILE:bubble> --headless --frames 120 --save-dir ${desktop_save}/headless)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    # Two xvfb-run -a started at the same moment may pick the same display: one try again.
    set(run_window "${XVFB_RUN} -a -s '-screen 0 1280x1024x24' '$<TARGET_FILE:bubble>' --frames 30 --save-dir '${desktop_save}/window'")
    add_test(NAME desktop.window COMMAND sh -c "${run_window} || ${run_window}")
    # The same window drawing with OpenGL ES 2, the Android library's renderer.
    set(run_gles "${run_window} --renderer gles --level 2")
    add_test(NAME desktop.window_gles COMMAND sh -c "${run_gles} || ${run_gles}")
    set_tests_properties(desktop.window_gles PROPERTIES TIMEOUT 60
                         ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
  else()
    add_test(NAME desktop.window
             COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy $<TARGET_FILE:bubble> --frames 30
                     --save-dir ${desktop_save}/window)
  endif()
  set_tests_properties(desktop.headless desktop.window PROPERTIES TIMEOUT 60
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  # Levels played from the packed game data alone give the same results as from the folders.
  add_test(NAME desktop.from_archive
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubble> -DSOURCE=${CMAKE_SOURCE_DIR}/Resources
                   -DGENERATED=${CMAKE_BINARY_DIR}/Resources -DPACK=${CMAKE_SOURCE_DIR}/tools/PackAssets.cmake
                   -DWORK_DIR=${desktop_save}/from-archive -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/RunFromArchive.cmake)
  set_tests_properties(desktop.from_archive PROPERTIES TIMEOUT 120)
  add_test(NAME desktop.without_display
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubble> -DWORK_DIR=${desktop_save}/without-display
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/RunWithoutDisplay.cmake)
  set_tests_properties(desktop.without_display PROPERTIES TIMEOUT 60 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  # The X11 and OpenGL client libraries keep allocations past their unloading; a sanitizer build
  # would blame them on the program.
  set_property(TEST desktop.window APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
