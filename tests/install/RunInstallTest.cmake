# Installs the build into a fresh DESTDIR under the prefix /usr/local and checks what a player's
# machine would get: the program, its game data, the menu entry and the icons; the installed
# program runs headless from an unrelated working directory on its installed data and saves
# under $XDG_DATA_HOME; the uninstall removes every file again.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DVALIDATE=... -DVERSION=... -P RunInstallTest.cmake
set(prefix /usr/local)
set(dest ${WORK_DIR}/dest)
set(root ${dest}${prefix})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${dest} ${WORK_DIR}/elsewhere ${WORK_DIR}/xdg)

function(run_checked what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY ${WORK_DIR}/elsewhere)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_file path)
  if(NOT EXISTS ${root}/${path})
    message(FATAL_ERROR "not installed: ${prefix}/${path}")
  endif()
endfunction()

# The component's own manifest, so a developer's install_manifest.txt of a real install stays.
run_checked("the install" ${CMAKE_COMMAND} -E env DESTDIR=${dest} ${CMAKE_COMMAND} --install ${BUILD_DIR}
            --prefix ${prefix} --component Unspecified)
set(manifest ${BUILD_DIR}/install_manifest_Unspecified.txt)

# The program, source data, generated pictures, sounds, fonts and animations.
foreach(path bin/bubble share/bubble/analytics.json share/bubble/desktop_host.json
             share/bubble/EmigratedLeve share/bubble/UI/ui_cfg.json share/bubble/bubble_0.png
             share/bubble/voice/bgm.ogg share/bubble/fonts/DejaVuSans.ttf share/bubble/desktop/bubble_64.png)
  expect_file(${path})
endforeach()
file(GLOB_RECURSE animations ${root}/share/bubble/*.ExportJson)
if(NOT animations)
  message(FATAL_ERROR "no animation (*.ExportJson) was installed")
endif()
if(EXISTS ${root}/share/bubble/README.md)
  message(FATAL_ERROR "the developers' notes were installed with the game data")
endif()

# Icons where the icon theme looks, each as large as its folder says.
foreach(size 48 64 128 256)
  set(icon ${root}/share/icons/hicolor/${size}x${size}/apps/bubble.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "no ${size}x${size} icon installed")
  endif()
  file(READ ${icon} header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${header} 0 8 width_hex)
  string(SUBSTRING ${header} 8 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "the ${size}x${size} icon is ${width}x${height}")
  endif()
endforeach()

# The menu entry: valid, and naming the program where it runs from (without the DESTDIR).
set(entry ${root}/share/applications/bubble.desktop)
if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing: install Debian's desktop-file-utils")
endif()
run_checked("desktop-file-validate" ${VALIDATE} ${entry})
if(NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate has remarks on the menu entry:\n${out}")
endif()
file(STRINGS ${entry} exec REGEX "^Exec=")
file(STRINGS ${entry} icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=${prefix}/bin/bubble" OR NOT icon STREQUAL "Icon=bubble")
  message(FATAL_ERROR "the menu entry names \"${exec}\" and \"${icon}\"")
endif()

# The installed program is stripped: no debug sections, no symbol table.
file(STRINGS ${root}/bin/bubble sections REGEX "^\\.(debug_info|symtab)$")
if(sections)
  message(FATAL_ERROR "the installed program is not stripped (it holds ${sections})")
endif()

run_checked("bubble --version" ${root}/bin/bubble --version)
if(NOT out STREQUAL "bubble ${VERSION}\n")
  message(FATAL_ERROR "bubble --version printed \"${out}\"")
endif()

# The installed data, not the source tree's, is what the program reads: a changed copy shows.
file(WRITE ${root}/share/bubble/analytics.json [[{"appKey": "installed", "channel": "installed-copy"}]])
run_checked("the installed program" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK_DIR}/xdg
            ${root}/bin/bubble --headless --frames 150)
set(save ${WORK_DIR}/xdg/bubble)
if(NOT EXISTS ${save}/UserDefault.sqlite OR NOT EXISTS ${save}/analytics.jsonl)
  message(FATAL_ERROR "the installed program left no save data under $XDG_DATA_HOME/bubble")
endif()
file(READ ${save}/analytics.jsonl analytics)
if(NOT analytics MATCHES "installed-copy" OR NOT analytics MATCHES [["call":"startLevel"]])
  message(FATAL_ERROR "the installed program did not start on its installed data:\n${analytics}")
endif()
file(GLOB stray ${WORK_DIR}/elsewhere/*)
if(stray)
  message(FATAL_ERROR "the installed program wrote into its working directory: ${stray}")
endif()

# The uninstall takes every installed file and the game's data folder.
run_checked("the uninstall" ${CMAKE_COMMAND} -E env DESTDIR=${dest} ${CMAKE_COMMAND} -DMANIFEST=${manifest}
            -P ${SOURCE_DIR}/tools/uninstall.cmake)
file(GLOB_RECURSE left ${dest}/*)
list(LENGTH left left_count)
if(left_count GREATER 0 OR EXISTS ${root}/share/bubble)
  list(SUBLIST left 0 5 some)
  message(FATAL_ERROR "${left_count} files left after the uninstall, as ${some}")
endif()
