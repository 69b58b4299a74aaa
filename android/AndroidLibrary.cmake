# The game library of the APK (libbubble.so), built by the NDK's toolchain when Gradle's
# externalNativeBuild runs the project's CMake for an Android ABI. Nothing is downloaded: Box2D
# 2.4, RapidJSON and SQLite come from source folders the integrator names (android/README.md):
#   -DBUBBLE_BOX2D_SOURCE=<box2d-2.4.x>       its CMakeLists.txt makes the target box2d
#   -DBUBBLE_RAPIDJSON_SOURCE=<rapidjson>     headers under include/
#   -DBUBBLE_SQLITE_SOURCE=<sqlite-amalgamation>  sqlite3.c and sqlite3.h
#   -DBUBBLE_STB_SOURCE=<stb>                 stb_image.h and stb_truetype.h (pictures and text,
#                                             as on the desktop)
# No SDL backends and no JDK headers: the NDK's jni.h, GL ES 2 and EGL, the asset manager, logcat.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra)

foreach(folder BUBBLE_BOX2D_SOURCE BUBBLE_RAPIDJSON_SOURCE BUBBLE_SQLITE_SOURCE BUBBLE_STB_SOURCE)
  if(NOT ${folder} OR NOT IS_DIRECTORY "${${folder}}")
    message(FATAL_ERROR "${folder} must name the source folder (see android/README.md); it is \"${${folder}}\"")
  endif()
endforeach()

set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_DOCS OFF CACHE BOOL "" FORCE)
add_subdirectory(${BUBBLE_BOX2D_SOURCE} ${CMAKE_BINARY_DIR}/box2d EXCLUDE_FROM_ALL)

add_library(bubble_sqlite STATIC ${BUBBLE_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(bubble_sqlite PUBLIC ${BUBBLE_SQLITE_SOURCE})
target_compile_definitions(bubble_sqlite PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_THREADSAFE=1)

# stb as Debian installs it (<stb/stb_image.h>, <stb/stb_truetype.h>), its implementations
# compiled once.
foreach(header stb_image stb_truetype)
  configure_file(${BUBBLE_STB_SOURCE}/${header}.h ${CMAKE_BINARY_DIR}/stb-include/stb/${header}.h COPYONLY)
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/stb.c
     "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n"
     "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n")
add_library(bubble_stb STATIC ${CMAKE_BINARY_DIR}/stb.c)
target_include_directories(bubble_stb PUBLIC ${CMAKE_BINARY_DIR}/stb-include)

file(GLOB_RECURSE BUBBLE_ANDROID_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp
     ${CMAKE_SOURCE_DIR}/Classes/*.cpp ${CMAKE_SOURCE_DIR}/android/jni/*.cpp)
# The desktop's backends: SDL's window, mixer and renderer, the zip reader and Mesa's off-screen
# context. Their Android counterparts are the GLSurfaceView, HostAudio and the asset manager.
list(FILTER BUBBLE_ANDROID_SOURCES EXCLUDE REGEX
     "/engine/platform/Sdl[^/]*\\.cpp$|/MixerAudioDevice\\.cpp$|/ZipArchive\\.cpp$|/EglOffscreenContext\\.cpp$")

add_library(bubble SHARED ${BUBBLE_ANDROID_SOURCES})
target_compile_definitions(bubble PRIVATE BUBBLE_REAL_JNI)
target_include_directories(bubble PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Classes
                           ${BUBBLE_RAPIDJSON_SOURCE}/include)
target_link_libraries(bubble PRIVATE box2d bubble_sqlite bubble_stb GLESv2 EGL android log)
# Pages of 16 KB (devices from Android 15 on may use them): segments aligned to match.
target_link_options(bubble PRIVATE "-Wl,-z,max-page-size=16384")
