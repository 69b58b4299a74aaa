# The desktop host plug-in and the desktop command line are tested in the suite; their sources
# live beside the desktop program.
file(GLOB DESKTOP_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/desktop/DesktopHost*.cpp
     ${CMAKE_SOURCE_DIR}/app/desktop/DesktopOptions.cpp)
target_sources(bubble_tests PRIVATE ${DESKTOP_HOST_SOURCES})
target_include_directories(bubble_tests PRIVATE ${CMAKE_SOURCE_DIR}/app/desktop)

# The Android library driven by a real JVM.
if(TARGET bubble_android)
  find_package(Java 17 COMPONENTS Development)
  if(Java_JAVAC_EXECUTABLE AND Java_JAVA_EXECUTABLE)
    add_test(NAME host.jvm
             COMMAND ${CMAKE_COMMAND}
                     -DJAVAC=${Java_JAVAC_EXECUTABLE}
                     -DJAVA=${Java_JAVA_EXECUTABLE}
                     -DSOURCES=${CMAKE_SOURCE_DIR}/android/java$<SEMICOLON>${CMAKE_CURRENT_SOURCE_DIR}/host/java
                     -DCLASSES=${CMAKE_CURRENT_BINARY_DIR}/host-jvm-classes
                     -DLIBRARY_DIR=$<TARGET_FILE_DIR:bubble_android>
                     -DARCHIVE=${CMAKE_BINARY_DIR}/bubble-assets.zip
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/host/RunJvmTest.cmake)
    set_tests_properties(host.jvm PROPERTIES TIMEOUT 120)
  else()
    message(STATUS "host.jvm: no JDK found; the JVM test is not registered")
  endif()
endif()

# The desktop program itself, started headless on a fresh save folder.
if(TARGET bubble)
  add_test(NAME host.desktop_headless
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubble> -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/host/RunDesktopHeadless.cmake)
  set_tests_properties(host.desktop_headless PROPERTIES TIMEOUT 120)
endif()
