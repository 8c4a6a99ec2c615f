# What the programs players run are made of, and a record of everything each one links.
#
# `helix` (the window game), the page's game and the phone's library link the game and its
# backends through these three libraries, which exist on every platform, so that the desktop's
# tests see what the page and the phone would link too. None of them may reach the developer
# tools: the script language, its player, the dumps and the bot (automation/) and the runner,
# monkey and soak (tools/). helix-dev and the page's test variant add those on top.
add_library(helix_player_window INTERFACE)  # helix, and the phone's library with the bridge
target_link_libraries(helix_player_window INTERFACE helix_game helix_app_sdl helix_audio_openal
  helix_render_gl)
add_library(helix_player_page INTERFACE)
target_link_libraries(helix_player_page INTERFACE helix_game helix_app_web helix_audio_openal
  helix_render_gl)
add_library(helix_player_phone INTERFACE)
target_link_libraries(helix_player_phone INTERFACE helix_player_window helix_platform_jni)

set_property(GLOBAL PROPERTY HELIX_PLAYER_PROGRAMS
  helix_player_window helix_player_page helix_player_phone)

# Marks `target` as a program players run: its links are recorded and checked with the others.
function(helix_player_program target)
  set_property(GLOBAL APPEND PROPERTY HELIX_PLAYER_PROGRAMS ${target})
endfunction()

# Every target `target` links, directly or through others, into `out` (names that are no target
# of this build, such as system libraries, are left out).
function(helix_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(l ${links})
      # A static library's private links come as $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      list(APPEND todo ${l})
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Written once every target is known (deferred to the end of the top-level CMakeLists):
# player-links.txt, one line a program, "PROGRAM: LIBRARY(FOLDER) ...", the folder being where
# the library is defined, relative to the source tree ("." the top, "imported" one from outside). tests/scripts/player-links reads it.
function(helix_write_player_links)
  get_property(programs GLOBAL PROPERTY HELIX_PLAYER_PROGRAMS)
  set(text "")
  set(tools "")
  foreach(p ${programs})
    if(NOT TARGET ${p})
      continue()
    endif()
    helix_link_closure(${p} libs)
    set(line "${p}:")
    foreach(l ${libs})
      get_target_property(imported ${l} IMPORTED)
      get_target_property(dir ${l} SOURCE_DIR)
      file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
      if(imported)
        set(dir "imported")
      elseif(dir STREQUAL "")
        set(dir ".")
      endif()
      string(APPEND line " ${l}(${dir})")
      if(dir MATCHES "^(automation|tools)(/|$)")
        list(APPEND tools "${p} links ${l} (${dir}/)")
      endif()
    endforeach()
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/player-links.txt "${text}")
  # The phone's build runs no tests: there the build itself refuses.
  if(ANDROID AND tools)
    message(FATAL_ERROR "a program players run links developer tools: ${tools}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL helix_write_player_links)
