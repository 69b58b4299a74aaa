# The level editor's model (sources, brushes, undo) lives with the desktop program; the suite
# builds it in.
file(GLOB EDITOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/desktop/editor/*.cpp)
target_sources(bubble_tests PRIVATE ${EDITOR_SOURCES})
