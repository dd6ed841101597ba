# The browser build's libraries under the names the native build's find_package and pkg-config
# give them, so that the modules' CMake is the same for both: SDL2, SDL2_mixer, Bullet and SQLite
# built for WebAssembly by scripts/web into DINO_WEB_PREFIX; the header-only libraries (glm,
# nlohmann_json, stb) from the system's headers, each through a folder that holds only it, so that
# no native system header reaches the WebAssembly compiler.
if(NOT DINO_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs -DDINO_WEB_PREFIX=<folder of the WebAssembly libraries> (scripts/web)")
endif()

set(host_headers ${PROJECT_BINARY_DIR}/host-headers)
foreach(lib glm nlohmann)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing (scripts/setup installs it)")
  endif()
  file(MAKE_DIRECTORY ${host_headers})
  file(CREATE_LINK /usr/include/${lib} ${host_headers}/${lib} SYMBOLIC)
endforeach()

function(dino_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}")
  endif()
  if(arg_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
  endif()
  if(arg_DEFINES)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
  endif()
endfunction()

dino_web_library(glm::glm INCLUDES ${host_headers})
dino_web_library(nlohmann_json::nlohmann_json INCLUDES ${host_headers})
add_library(dino_web_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/stb.c)
target_include_directories(dino_web_stb SYSTEM PUBLIC /usr/include/stb)
target_compile_options(dino_web_stb PRIVATE -w)
dino_web_library(PkgConfig::STB INCLUDES /usr/include/stb LIBS dino_web_stb)
dino_web_library(SQLite::SQLite3 INCLUDES ${DINO_WEB_PREFIX}/include LIBS ${DINO_WEB_PREFIX}/lib/libsqlite3.a)
dino_web_library(PkgConfig::SDL2 INCLUDES ${DINO_WEB_PREFIX}/include/SDL2 LIBS ${DINO_WEB_PREFIX}/lib/libSDL2.a)
dino_web_library(PkgConfig::SDL2_MIXER INCLUDES ${DINO_WEB_PREFIX}/include/SDL2
                 LIBS "${DINO_WEB_PREFIX}/lib/libSDL2_mixer.a;PkgConfig::SDL2")
# WebGL 2 is the browser's GLES 3.0: the renderer includes <GLES3/gl3.h> there (render/gl.h).
dino_web_library(PkgConfig::EPOXY)
set(BULLET_INCLUDE_DIRS ${DINO_WEB_PREFIX}/include/bullet)
set(BULLET_LIBRARIES ${DINO_WEB_PREFIX}/lib/libbullet.a)

# The standard library's gaps: std::coroutine_handle and std::bit_cast (src/platform/web/compat).
add_compile_options(-isystem ${PROJECT_SOURCE_DIR}/src/platform/web/compat -Wno-deprecated-experimental-coroutine)
