# The phone build's libraries, each compiled from its pinned source release (third_party/sources.txt,
# checked by SHA-256), and the targets and variables the engine's CMake files expect of them:
#   SDL2::SDL2, SQLite::SQLite3, BULLET_INCLUDE_DIRS / BULLET_LIBRARIES, PkgConfig::HELIX_GLES,
#   PkgConfig::HELIX_OPENAL, PkgConfig::HELIX_TEXT_DEPS (HarfBuzz, FreeType, fontconfig, ICU).
# Included only when CMake runs with the NDK's toolchain (ANDROID); the desktop build never reads it.
if(NOT ANDROID)
  message(FATAL_ERROR "android/cmake/Dependencies.cmake is for the phone build only")
endif()

include(FetchContent)
include(ExternalProject)

set(HELIX_THIRD_PARTY_DIR "${CMAKE_BINARY_DIR}/third_party" CACHE PATH "Downloaded source releases")
set(FETCHCONTENT_BASE_DIR "${HELIX_THIRD_PARTY_DIR}/${ANDROID_ABI}")

# ---- the pinned releases ----
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../third_party/sources.txt" helix_source_lines REGEX "^[a-z]")
foreach(line IN LISTS helix_source_lines)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 name)
  list(GET fields 1 version)
  list(GET fields 2 url)
  list(GET fields 3 hash)
  string(MAKE_C_IDENTIFIER "${name}" id)
  string(LENGTH "${hash}" hash_length)
  if(NOT hash MATCHES "^[0-9a-f]+$" OR NOT hash_length EQUAL 64)
    message(FATAL_ERROR "${name} ${version} has no pinned SHA-256 in android/third_party/sources.txt: "
                        "run android/third_party/pin-hashes, check the hashes, commit the file")
  endif()
  set(HELIX_${id}_VERSION "${version}")
  set(HELIX_${id}_URL "${url}")
  set(HELIX_${id}_HASH "SHA256=${hash}")
endforeach()

macro(helix_declare name id)
  FetchContent_Declare(${name} URL "${HELIX_${id}_URL}" URL_HASH "${HELIX_${id}_HASH}"
    DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
endmacro()

# Static libraries of position-independent code, linked into libmain.so.
set(BUILD_SHARED_LIBS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# ---- SDL2: a shared library of its own, as SDL's Java side loads libSDL2.so ----
helix_declare(sdl2 sdl2)
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(sdl2)

# ---- SQLite: the amalgamation ----
helix_declare(sqlite sqlite)
FetchContent_MakeAvailable(sqlite)
add_library(helix_sqlite3 STATIC ${sqlite_SOURCE_DIR}/sqlite3.c)
target_include_directories(helix_sqlite3 SYSTEM PUBLIC ${sqlite_SOURCE_DIR})
target_compile_definitions(helix_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
add_library(SQLite::SQLite3 ALIAS helix_sqlite3)

# ---- Bullet: the three libraries the engine uses ----
helix_declare(bullet bullet)
foreach(option BUILD_BULLET2_DEMOS BUILD_CPU_DEMOS BUILD_OPENGL3_DEMOS BUILD_EXTRAS BUILD_UNIT_TESTS
               BUILD_PYBULLET USE_GRAPHICAL_BENCHMARK INSTALL_LIBS BUILD_ENET BUILD_CLSOCKET)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
FetchContent_MakeAvailable(bullet)
set(BULLET_INCLUDE_DIRS ${bullet_SOURCE_DIR}/src)
set(BULLET_LIBRARIES BulletDynamics BulletCollision LinearMath)

# ---- FreeType, then HarfBuzz over it ----
helix_declare(freetype freetype)
foreach(option FT_DISABLE_ZLIB FT_DISABLE_BZIP2 FT_DISABLE_PNG FT_DISABLE_HARFBUZZ FT_DISABLE_BROTLI)
  set(${option} ON CACHE BOOL "" FORCE)
endforeach()
FetchContent_MakeAvailable(freetype)

helix_declare(harfbuzz harfbuzz)
set(HB_HAVE_FREETYPE ON CACHE BOOL "" FORCE)
set(HB_BUILD_SUBSET OFF CACHE BOOL "" FORCE)
set(HB_BUILD_UTILS OFF CACHE BOOL "" FORCE)
set(HB_HAVE_GLIB OFF CACHE BOOL "" FORCE)
set(HB_HAVE_ICU OFF CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(harfbuzz)

# ---- expat, then fontconfig (autotools) over it and FreeType ----
helix_declare(expat expat)
set(EXPAT_BUILD_TOOLS OFF CACHE BOOL "" FORCE)
set(EXPAT_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
set(EXPAT_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(EXPAT_BUILD_DOCS OFF CACHE BOOL "" FORCE)
set(EXPAT_SHARED_LIBS OFF CACHE BOOL "" FORCE)
FetchContent_Populate(expat)  # expat keeps its CMake project one folder down in some releases
if(EXISTS ${expat_SOURCE_DIR}/expat/CMakeLists.txt)
  add_subdirectory(${expat_SOURCE_DIR}/expat ${expat_BINARY_DIR})
else()
  add_subdirectory(${expat_SOURCE_DIR} ${expat_BINARY_DIR})
endif()

# The host triple autotools wants for this ABI.
if(ANDROID_ABI STREQUAL "arm64-v8a")
  set(helix_host aarch64-linux-android)
elseif(ANDROID_ABI STREQUAL "armeabi-v7a")
  set(helix_host arm-linux-androideabi)
elseif(ANDROID_ABI STREQUAL "x86_64")
  set(helix_host x86_64-linux-android)
else()
  message(FATAL_ERROR "no autotools host triple for ABI ${ANDROID_ABI}")
endif()
set(helix_cc "${CMAKE_C_COMPILER} --target=${CMAKE_C_COMPILER_TARGET} -fPIC")
set(helix_cxx "${CMAKE_CXX_COMPILER} --target=${CMAKE_CXX_COMPILER_TARGET} -fPIC")
set(helix_cross_env ${CMAKE_COMMAND} -E env "CC=${helix_cc}" "CXX=${helix_cxx}" "AR=${CMAKE_AR}"
    "RANLIB=${CMAKE_RANLIB}" "STRIP=${CMAKE_STRIP}")

set(helix_fontconfig_prefix ${HELIX_THIRD_PARTY_DIR}/${ANDROID_ABI}/fontconfig-install)
ExternalProject_Add(helix_fontconfig_build
  URL "${HELIX_fontconfig_URL}" URL_HASH "${HELIX_fontconfig_HASH}" DOWNLOAD_EXTRACT_TIMESTAMP TRUE
  PREFIX ${HELIX_THIRD_PARTY_DIR}/${ANDROID_ABI}/fontconfig
  DEPENDS freetype expat
  CONFIGURE_COMMAND ${helix_cross_env}
      "FREETYPE_CFLAGS=-I${freetype_SOURCE_DIR}/include -I${freetype_BINARY_DIR}/include"
      "FREETYPE_LIBS=$<TARGET_FILE:freetype>"
      "EXPAT_CFLAGS=-I${expat_SOURCE_DIR}/lib -I${expat_BINARY_DIR}"
      "EXPAT_LIBS=$<TARGET_FILE:expat>"
      <SOURCE_DIR>/configure --host=${helix_host} --prefix=${helix_fontconfig_prefix}
      --enable-static --disable-shared --disable-docs --disable-nls --disable-cache-build
      --with-default-fonts=/system/fonts --with-baseconfigdir=/system/etc/fonts
  BUILD_COMMAND make -j8 -C src
  INSTALL_COMMAND make -C src install && make -C fontconfig install
  BUILD_BYPRODUCTS ${helix_fontconfig_prefix}/lib/libfontconfig.a)
file(MAKE_DIRECTORY ${helix_fontconfig_prefix}/include)
add_library(helix_fontconfig STATIC IMPORTED GLOBAL)
set_target_properties(helix_fontconfig PROPERTIES
  IMPORTED_LOCATION ${helix_fontconfig_prefix}/lib/libfontconfig.a
  INTERFACE_INCLUDE_DIRECTORIES ${helix_fontconfig_prefix}/include
  INTERFACE_LINK_LIBRARIES "freetype;expat")
add_dependencies(helix_fontconfig helix_fontconfig_build)

# ---- ICU: its tools built for this machine first, then the libraries for the phone ----
set(helix_icu_root ${HELIX_THIRD_PARTY_DIR}/icu)
ExternalProject_Add(helix_icu_host
  URL "${HELIX_icu_URL}" URL_HASH "${HELIX_icu_HASH}" DOWNLOAD_EXTRACT_TIMESTAMP TRUE
  PREFIX ${helix_icu_root}/host
  CONFIGURE_COMMAND <SOURCE_DIR>/source/configure --disable-tests --disable-samples
      --enable-static --disable-shared
  BUILD_COMMAND make -j8
  INSTALL_COMMAND "")
ExternalProject_Get_Property(helix_icu_host BINARY_DIR SOURCE_DIR)
set(helix_icu_host_build ${BINARY_DIR})
set(helix_icu_source ${SOURCE_DIR})
set(helix_icu_prefix ${helix_icu_root}/${ANDROID_ABI}-install)
ExternalProject_Add(helix_icu_phone
  DOWNLOAD_COMMAND ""
  SOURCE_DIR ${helix_icu_source}
  PREFIX ${helix_icu_root}/${ANDROID_ABI}
  DEPENDS helix_icu_host
  CONFIGURE_COMMAND ${helix_cross_env} "CFLAGS=-Os" "CXXFLAGS=-Os -std=c++17"
      ${helix_icu_source}/source/configure --host=${helix_host}
      --with-cross-build=${helix_icu_host_build} --prefix=${helix_icu_prefix}
      --enable-static --disable-shared --with-data-packaging=static --disable-tests
      --disable-samples --disable-tools --disable-extras --disable-icuio --disable-layoutex
  BUILD_COMMAND make -j8
  INSTALL_COMMAND make install
  BUILD_BYPRODUCTS ${helix_icu_prefix}/lib/libicui18n.a ${helix_icu_prefix}/lib/libicuuc.a
      ${helix_icu_prefix}/lib/libicudata.a)
file(MAKE_DIRECTORY ${helix_icu_prefix}/include)
foreach(part i18n uc data)
  add_library(helix_icu_${part} STATIC IMPORTED GLOBAL)
  set_target_properties(helix_icu_${part} PROPERTIES
    IMPORTED_LOCATION ${helix_icu_prefix}/lib/libicu${part}.a
    INTERFACE_INCLUDE_DIRECTORIES ${helix_icu_prefix}/include)
  add_dependencies(helix_icu_${part} helix_icu_phone)
endforeach()
set_property(TARGET helix_icu_i18n PROPERTY INTERFACE_LINK_LIBRARIES helix_icu_uc)
set_property(TARGET helix_icu_uc PROPERTY INTERFACE_LINK_LIBRARIES helix_icu_data)

# ---- OpenAL Soft, over the phone's OpenSL ES / AAudio ----
helix_declare(openal-soft openal_soft)
set(LIBTYPE STATIC CACHE STRING "" FORCE)
foreach(option ALSOFT_UTILS ALSOFT_EXAMPLES ALSOFT_TESTS ALSOFT_INSTALL ALSOFT_INSTALL_CONFIG
               ALSOFT_INSTALL_HRTF_DATA ALSOFT_INSTALL_AMBDEC_PRESETS ALSOFT_INSTALL_EXAMPLES
               ALSOFT_INSTALL_UTILS)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
FetchContent_MakeAvailable(openal-soft)

# ---- what the engine's CMake files link against ----
add_library(PkgConfig::HELIX_GLES INTERFACE IMPORTED GLOBAL)
set_property(TARGET PkgConfig::HELIX_GLES PROPERTY INTERFACE_LINK_LIBRARIES "GLESv3;EGL")
add_library(PkgConfig::HELIX_OPENAL INTERFACE IMPORTED GLOBAL)
set_property(TARGET PkgConfig::HELIX_OPENAL PROPERTY INTERFACE_LINK_LIBRARIES "OpenAL;OpenSLES;log")
add_library(PkgConfig::HELIX_TEXT_DEPS INTERFACE IMPORTED GLOBAL)
set_property(TARGET PkgConfig::HELIX_TEXT_DEPS PROPERTY INTERFACE_LINK_LIBRARIES
  "harfbuzz;helix_fontconfig;freetype;expat;helix_icu_i18n;helix_icu_uc;helix_icu_data")
