# One warning set for every target of ours; third-party headers come in as system includes.
function(helix_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference -Wdouble-promotion
    -Wformat=2 -Wimplicit-fallthrough)
  if(DEFINED ENV{CI} OR HELIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
