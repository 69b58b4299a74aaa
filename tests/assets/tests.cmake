# The asset tests read the manifest and the recipes through the pipeline's own readers.
target_link_libraries(bubble_tests PRIVATE asset_manifest asset_sound asset_art)
target_compile_definitions(bubble_tests PRIVATE BUBBLE_ASSET_SOURCE_DIR="${CMAKE_SOURCE_DIR}/assets-src")
