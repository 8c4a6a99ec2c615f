# One library per engine folder, each naming the engine libraries it uses.
#
# A folder's headers are seen only by its own sources and by what links its library: each
# library compiles against a folder of its own in the build tree holding links to its headers
# alone (engine/<folder>/*.h), and the engine's libraries are given no other way into the source
# tree. So an include of an engine folder a library does not use, or of game code, finds nothing
# and fails to build where it is written. Game code, tools and tests see the whole tree.
function(helix_engine_library target folder)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "USES;PRIVATE_USES;SOURCES")
  set(source ${PROJECT_SOURCE_DIR}/engine/${folder})
  set(stage ${CMAKE_BINARY_DIR}/engine-headers/${target})
  file(GLOB headers CONFIGURE_DEPENDS ${source}/*.h)
  file(REMOVE_RECURSE ${stage})
  file(MAKE_DIRECTORY ${stage}/engine/${folder})
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${stage}/engine/${folder}/${name} SYMBOLIC COPY_ON_ERROR)
  endforeach()
  set(sources ${ARG_SOURCES})
  if(NOT sources)
    file(GLOB sources CONFIGURE_DEPENDS ${source}/*.cpp)
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${stage})
    target_link_libraries(${target} PUBLIC ${ARG_USES} PRIVATE ${ARG_PRIVATE_USES})
    helix_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${stage})
    target_link_libraries(${target} INTERFACE ${ARG_USES})
  endif()
endfunction()
