# Skeletal animations and the pictures only they use, generated at build time into
# ${CMAKE_BINARY_DIR}/Resources from assets-src/anim/ (animations.txt, pictures.txt).
# Included by tools/CMakeLists.txt after the picture pipeline.
set(ANIM_LIST ${CMAKE_SOURCE_DIR}/assets-src/anim/animations.txt)
set(FX_PICTURE_LIST ${CMAKE_SOURCE_DIR}/assets-src/anim/pictures.txt)

add_library(anim_list STATIC ${CMAKE_CURRENT_SOURCE_DIR}/anim/AnimationList.cpp)
target_include_directories(anim_list PUBLIC ${CMAKE_SOURCE_DIR})

add_library(anim_fx_art STATIC ${CMAKE_CURRENT_SOURCE_DIR}/anim/FxArt.cpp)
target_link_libraries(anim_fx_art PUBLIC asset_art)
add_executable(gen_fx_art anim/gen_fx_art.cpp)
target_link_libraries(gen_fx_art PRIVATE anim_fx_art)

# The templates build engine records and write them with the engine's own writer.
add_library(anim_templates STATIC ${CMAKE_CURRENT_SOURCE_DIR}/anim/ArmatureBuilder.cpp
                                  ${CMAKE_CURRENT_SOURCE_DIR}/anim/ArmatureTemplates.cpp)
target_link_libraries(anim_templates PUBLIC anim_list asset_art engine)
add_executable(gen_anim anim/gen_anim.cpp)
target_link_libraries(gen_anim PRIVATE anim_templates)

add_executable(anim_sheet anim/anim_sheet.cpp)
target_link_libraries(anim_sheet PRIVATE anim_list engine PkgConfig::CAIRO)

# One rule per file, so builds are parallel and redo only what changed. Every animation file
# depends on the list and the templates (gen_anim); pictures on their list and their recipes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ANIM_LIST} ${FX_PICTURE_LIST})
set(generated_animations)
file(STRINGS ${FX_PICTURE_LIST} fx_picture_lines)
foreach(line IN LISTS fx_picture_lines)
  if(line MATCHES "^picture[ \t]+([^ \t]+)")
    set(path ${CMAKE_MATCH_1})
    add_custom_command(
      OUTPUT ${BUBBLE_GENERATED_DIR}/${path}
      COMMAND gen_fx_art ${FX_PICTURE_LIST} ${BUBBLE_GENERATED_DIR} ${path}
      DEPENDS gen_fx_art ${FX_PICTURE_LIST}
      COMMENT "Drawing ${path}"
      VERBATIM)
    list(APPEND generated_animations ${BUBBLE_GENERATED_DIR}/${path})
  endif()
endforeach()
file(STRINGS ${ANIM_LIST} anim_lines)
foreach(line IN LISTS anim_lines)
  if(line MATCHES "^file[ \t]+([^ \t]+)")
    set(path ${CMAKE_MATCH_1})
    add_custom_command(
      OUTPUT ${BUBBLE_GENERATED_DIR}/${path}
      COMMAND gen_anim ${ANIM_LIST} ${BUBBLE_GENERATED_DIR} ${path}
      DEPENDS gen_anim ${ANIM_LIST}
      COMMENT "Animating ${path}"
      VERBATIM)
    list(APPEND generated_animations ${BUBBLE_GENERATED_DIR}/${path})
  endif()
endforeach()

add_custom_target(animations ALL DEPENDS ${generated_animations})
# The game and its tests find the animations in the generated tree.
add_dependencies(game animations)

# Review sheet of every movement: `cmake --build build --target anim-sheet` (or contact-sheet).
add_custom_target(
  anim-sheet
  COMMAND anim_sheet ${ANIM_LIST} ${BUBBLE_GENERATED_DIR} ${CMAKE_SOURCE_DIR}/Resources
          ${CMAKE_BINARY_DIR}/anim_sheet.png
  DEPENDS animations anim_sheet
  COMMENT "Animation sheet: ${CMAKE_BINARY_DIR}/anim_sheet.png"
  VERBATIM)
add_dependencies(contact-sheet anim-sheet)
