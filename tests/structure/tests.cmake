# The game's folders include one another one way only, and the engine includes nothing of the game.
add_test(NAME structure.include_graph COMMAND bash ${CMAKE_SOURCE_DIR}/tools/include-graph.sh ${CMAKE_SOURCE_DIR})

# Every level file is what its source in assets-src/levels makes (the sources are what we edit).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME structure.level_sources COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/levels.py check)
  # A new level source alone is picked up: the tools write its level file and the map's tables.
  add_test(NAME structure.level_tools COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/test_levels.py)
endif()
