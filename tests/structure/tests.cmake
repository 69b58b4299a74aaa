# The game's folders include one another one way only, and the engine includes nothing of the game.
add_test(NAME structure.include_graph COMMAND bash ${CMAKE_SOURCE_DIR}/tools/include-graph.sh ${CMAKE_SOURCE_DIR})
