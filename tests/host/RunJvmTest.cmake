# Compiles the Java side and runs the JVM test against the Android library.
# -Xcheck:jni makes the JVM report any misuse of JNI, such as a call made with an error pending.
file(REMOVE_RECURSE ${CLASSES})
file(MAKE_DIRECTORY ${CLASSES})
set(java_files)
foreach(dir ${SOURCES})
  file(GLOB_RECURSE found ${dir}/*.java)
  list(APPEND java_files ${found})
endforeach()
execute_process(COMMAND ${JAVAC} -d ${CLASSES} ${java_files} RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "javac failed")
endif()
# No display: EGL's surfaceless platform on Mesa's software rasteriser.
set(ENV{EGL_PLATFORM} surfaceless)
set(ENV{LIBGL_ALWAYS_SOFTWARE} 1)
execute_process(COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${LIBRARY_DIR} -cp ${CLASSES}
                        org.bubble.probe.HostJvmTest ${ARCHIVE}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
message("${err}")
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "JVM test failed (${ran})")
endif()
if(err MATCHES "WARNING in native method" OR out MATCHES "WARNING in native method")
  message(FATAL_ERROR "the JVM reported JNI misuse")
endif()
