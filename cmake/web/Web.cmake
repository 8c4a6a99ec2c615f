# The browser build (Emscripten): the game's libraries as on desktop, the scenario runner for
# Node, and the page. Included by the top-level CMakeLists when the toolchain is Emscripten; the
# libraries come from the prefix that scripts/web-deps builds (CMAKE_PREFIX_PATH).
set(HELIX_BUILD_TESTS OFF CACHE BOOL "GoogleTest suites (desktop only)" FORCE)
set(HELIX_BUILD_BENCH OFF CACHE BOOL "Benchmarks (desktop only)" FORCE)

# The engine's callback guard catches exceptions: without this they would abort the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# OpenAL and GLES come with Emscripten itself; pkg-config files of our own stand for them so
# that the backends' lookups work unchanged.
set(HELIX_WEB_PC_DIR ${CMAKE_BINARY_DIR}/web-pkgconfig)
file(MAKE_DIRECTORY ${HELIX_WEB_PC_DIR})
file(WRITE ${HELIX_WEB_PC_DIR}/openal.pc
  "Name: openal\nDescription: Emscripten's OpenAL\nVersion: 1.1\nLibs: -lopenal\nCflags:\n")
file(WRITE ${HELIX_WEB_PC_DIR}/glesv2.pc
  "Name: glesv2\nDescription: Emscripten's WebGL 2\nVersion: 3.0\nLibs:\nCflags:\n")
set(ENV{PKG_CONFIG_PATH} "${HELIX_WEB_PC_DIR}")
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)
