# The installed program: `cmake --install` into a temporary DESTDIR, the menu entry checked by
# desktop-file-validate (Debian's desktop-file-utils), the program run from another working
# directory, then the uninstall from the manifest.
if(TARGET bubble)
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  add_test(NAME install.destdir
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                   -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install-test -DVALIDATE=${DESKTOP_FILE_VALIDATE}
                   -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_SOURCE_DIR}/install/RunInstallTest.cmake)
  set_tests_properties(install.destdir PROPERTIES TIMEOUT 180 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
