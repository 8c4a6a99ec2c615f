# The phone build's libraries, each compiled from Debian's source package at the version the
# desktop build links (android/fetch-sources fetches them into HELIX_THIRD_PARTY_DIR through
# scripts/debian-sources, as the page's are fetched), and the targets and variables the engine's
# CMake files expect of them:
#   SDL2::SDL2, SQLite::SQLite3, BULLET_INCLUDE_DIRS / BULLET_LIBRARIES, PkgConfig::HELIX_GLES,
#   PkgConfig::HELIX_OPENAL, PkgConfig::HELIX_TEXT_DEPS (HarfBuzz, FreeType, fontconfig, ICU).
# Included only when CMake runs with the NDK's toolchain (ANDROID); the desktop build never reads it.
if(NOT ANDROID)
  message(FATAL_ERROR "android/cmake/Dependencies.cmake is for the phone build only")
endif()

include(ExternalProject)

set(HELIX_THIRD_PARTY_DIR "${PROJECT_SOURCE_DIR}/android/app/build/third_party" CACHE PATH
    "The phone build's fetched sources (android/fetch-sources)")
# Sources are shared by every ABI; what is built from them stays in this ABI's build tree.
set(helix_third_party_build "${CMAKE_BINARY_DIR}/third_party")
set(helix_fetch_hint "run android/fetch-sources ${HELIX_THIRD_PARTY_DIR}")

# ---- the fetched sources: helix_src_<source> is the folder each Debian source unpacked into ----
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../third_party/sources.txt" helix_debian_lines REGEX "^debian[ \t]")
foreach(line IN LISTS helix_debian_lines)
  string(REGEX REPLACE "^debian[ \t]+([^ \t]+).*$" "\\1" src "${line}")
  set(stamp "${HELIX_THIRD_PARTY_DIR}/debian/${src}.version")
  file(GLOB dirs LIST_DIRECTORIES true "${HELIX_THIRD_PARTY_DIR}/debian/${src}-*")
  list(LENGTH dirs count)
  if(NOT EXISTS "${stamp}" OR NOT count EQUAL 1)
    message(FATAL_ERROR "Debian's ${src} source is not fetched: ${helix_fetch_hint}")
  endif()
  file(STRINGS "${stamp}" version LIMIT_COUNT 1)
  message(STATUS "${src} ${version}, from Debian's source package")
  string(MAKE_C_IDENTIFIER "${src}" id)
  set(helix_src_${id} "${dirs}")
endforeach()
foreach(needed IN ITEMS "${HELIX_THIRD_PARTY_DIR}/sqlite3-amalgamation/sqlite3.c"
                        "${HELIX_THIRD_PARTY_DIR}/sdl2-java/org/libsdl/app/SDLActivity.java")
  if(NOT EXISTS "${needed}")
    message(FATAL_ERROR "${needed} is missing: ${helix_fetch_hint}")
  endif()
endforeach()

# Static libraries of position-independent code, linked into libmain.so.
set(BUILD_SHARED_LIBS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# What a library built as a project of its own needs to build for this ABI with the NDK.
set(helix_ndk_cmake_args
  -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DANDROID_ABI=${ANDROID_ABI}
  -DANDROID_PLATFORM=${ANDROID_PLATFORM} -DANDROID_STL=${ANDROID_STL}
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF)

# ---- SDL2: a shared library of its own, as SDL's Java side loads libSDL2.so ----
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${helix_src_libsdl2} ${helix_third_party_build}/sdl2 EXCLUDE_FROM_ALL)

# ---- SQLite: the amalgamation made from Debian's tree ----
set(helix_sqlite_dir ${HELIX_THIRD_PARTY_DIR}/sqlite3-amalgamation)
add_library(helix_sqlite3 STATIC ${helix_sqlite_dir}/sqlite3.c)
target_include_directories(helix_sqlite3 SYSTEM PUBLIC ${helix_sqlite_dir})
target_compile_definitions(helix_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
add_library(SQLite::SQLite3 ALIAS helix_sqlite3)

# ---- Bullet: the three libraries the engine uses ----
# A project of its own: Debian's Bullet redefines add_library and target_link_libraries for its
# whole CMake run, which must not reach the game's targets.
set(helix_bullet_prefix ${helix_third_party_build}/bullet-install)
set(helix_bullet_libraries BulletDynamics BulletCollision LinearMath)
set(helix_bullet_files)
foreach(lib IN LISTS helix_bullet_libraries)
  list(APPEND helix_bullet_files ${helix_bullet_prefix}/lib/lib${lib}.a)
endforeach()
ExternalProject_Add(helix_bullet_build
  SOURCE_DIR ${helix_src_bullet}
  PREFIX ${helix_third_party_build}/bullet
  CMAKE_ARGS ${helix_ndk_cmake_args} -DCMAKE_INSTALL_PREFIX=${helix_bullet_prefix}
      -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF
      -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON
      -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  BUILD_BYPRODUCTS ${helix_bullet_files})
file(MAKE_DIRECTORY ${helix_bullet_prefix}/include/bullet)
set(BULLET_INCLUDE_DIRS ${helix_bullet_prefix}/include/bullet)
set(BULLET_LIBRARIES)
foreach(lib IN LISTS helix_bullet_libraries)
  add_library(helix_bullet_${lib} STATIC IMPORTED GLOBAL)
  set_target_properties(helix_bullet_${lib} PROPERTIES
    IMPORTED_LOCATION ${helix_bullet_prefix}/lib/lib${lib}.a)
  add_dependencies(helix_bullet_${lib} helix_bullet_build)
  list(APPEND BULLET_LIBRARIES helix_bullet_${lib})
endforeach()

# ---- FreeType, then HarfBuzz over it ----
foreach(option FT_DISABLE_ZLIB FT_DISABLE_BZIP2 FT_DISABLE_PNG FT_DISABLE_HARFBUZZ FT_DISABLE_BROTLI)
  set(${option} ON CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${helix_src_freetype} ${helix_third_party_build}/freetype EXCLUDE_FROM_ALL)

set(HB_HAVE_FREETYPE ON CACHE BOOL "" FORCE)
set(HB_BUILD_SUBSET OFF CACHE BOOL "" FORCE)
set(HB_BUILD_UTILS OFF CACHE BOOL "" FORCE)
set(HB_HAVE_GLIB OFF CACHE BOOL "" FORCE)
set(HB_HAVE_ICU OFF CACHE BOOL "" FORCE)
add_subdirectory(${helix_src_harfbuzz} ${helix_third_party_build}/harfbuzz EXCLUDE_FROM_ALL)

# ---- expat, then fontconfig (autotools) over it and FreeType ----
set(EXPAT_BUILD_TOOLS OFF CACHE BOOL "" FORCE)
set(EXPAT_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
set(EXPAT_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(EXPAT_BUILD_DOCS OFF CACHE BOOL "" FORCE)
set(EXPAT_SHARED_LIBS OFF CACHE BOOL "" FORCE)
# Debian's security patches test XML_DTD == 1, which the CMake build defines empty; fontconfig
# reads no DTDs (the page's build does the same).
set(EXPAT_DTD OFF CACHE BOOL "" FORCE)
# Debian's tarball holds expat's repository: the library is in its expat/ folder.
if(EXISTS ${helix_src_expat}/expat/CMakeLists.txt)
  set(helix_src_expat ${helix_src_expat}/expat)
endif()
add_subdirectory(${helix_src_expat} ${helix_third_party_build}/expat EXCLUDE_FROM_ALL)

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

# Built outside the shared source folder (configure runs in this ABI's build tree).
set(helix_fontconfig_prefix ${helix_third_party_build}/fontconfig-install)
ExternalProject_Add(helix_fontconfig_build
  SOURCE_DIR ${helix_src_fontconfig}
  PREFIX ${helix_third_party_build}/fontconfig
  DEPENDS freetype expat
  CONFIGURE_COMMAND ${helix_cross_env}
      "FREETYPE_CFLAGS=-I${helix_src_freetype}/include -I${helix_third_party_build}/freetype/include"
      "FREETYPE_LIBS=$<TARGET_FILE:freetype>"
      "EXPAT_CFLAGS=-I${helix_src_expat}/lib -I${helix_third_party_build}/expat"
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
set(helix_icu_source ${helix_src_icu}/source)
set(helix_icu_root ${helix_third_party_build}/icu)
ExternalProject_Add(helix_icu_host
  SOURCE_DIR ${helix_icu_source}
  PREFIX ${helix_icu_root}/host
  CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX
      <SOURCE_DIR>/configure --disable-tests --disable-samples --enable-static --disable-shared
  BUILD_COMMAND make -j8
  INSTALL_COMMAND "")
ExternalProject_Get_Property(helix_icu_host BINARY_DIR)
set(helix_icu_host_build ${BINARY_DIR})
set(helix_icu_prefix ${helix_icu_root}/phone-install)
ExternalProject_Add(helix_icu_phone
  SOURCE_DIR ${helix_icu_source}
  PREFIX ${helix_icu_root}/phone
  DEPENDS helix_icu_host
  CONFIGURE_COMMAND ${helix_cross_env} "CFLAGS=-Os" "CXXFLAGS=-Os -std=c++17"
      <SOURCE_DIR>/configure --host=${helix_host}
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

# ---- OpenAL Soft, over the phone's OpenSL ES ----
set(LIBTYPE STATIC CACHE STRING "" FORCE)
foreach(option ALSOFT_UTILS ALSOFT_EXAMPLES ALSOFT_TESTS ALSOFT_CONFIG ALSOFT_HRTF_DEFS
               ALSOFT_AMBDEC_PRESETS ALSOFT_INSTALL)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
set(ALSOFT_REQUIRE_OPENSL ON CACHE BOOL "" FORCE)
add_subdirectory(${helix_src_openal_soft} ${helix_third_party_build}/openal-soft EXCLUDE_FROM_ALL)

# ---- what the engine's CMake files link against ----
add_library(PkgConfig::HELIX_GLES INTERFACE IMPORTED GLOBAL)
set_property(TARGET PkgConfig::HELIX_GLES PROPERTY INTERFACE_LINK_LIBRARIES "GLESv3;EGL")
add_library(PkgConfig::HELIX_OPENAL INTERFACE IMPORTED GLOBAL)
set_property(TARGET PkgConfig::HELIX_OPENAL PROPERTY INTERFACE_LINK_LIBRARIES "OpenAL;OpenSLES;log")
add_library(PkgConfig::HELIX_TEXT_DEPS INTERFACE IMPORTED GLOBAL)
set_property(TARGET PkgConfig::HELIX_TEXT_DEPS PROPERTY INTERFACE_LINK_LIBRARIES
  "harfbuzz;helix_fontconfig;freetype;expat;helix_icu_i18n;helix_icu_uc;helix_icu_data")
