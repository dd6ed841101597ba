# One object library per source folder: dino_module(NAME DIR DEPS...) globs DIR's sources.
# Game and runtime code registers components, services and statics from static initialisers,
# which a static archive would drop, so an executable links the objects of the modules it
# needs and of every module they depend on (dino_link_modules).
#
# Three floors: the runtime (platform/), the game above it, and the tools above the game
# (dino_tools_floor names them: the scenario runner, and what drives the frame loop over the
# game). DEPS names exactly the modules (dino_*) and libraries that DIR's code includes: the
# layer check (scripts/check-layers, a CTest test) fails when a file includes a header of a
# module its own does not name, when a declared module is never included, when a runtime file
# includes a game or tools header, when game code includes a tools header, the engine
# (platform/core/engine.h: game code sees its world) or a runtime detail/ header.
function(dino_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()  # a folder without sources builds no library
  endif()
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY DINO_MODULES ${name})
  set_property(GLOBAL PROPERTY DINO_MODULE_DIR_${name} ${dir})
  set(mods "")
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^dino_")
      list(APPEND mods ${dep})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY DINO_MODULE_DEPS_${name} "${mods}")
endfunction()

# Puts modules on the tools floor.
function(dino_tools_floor)
  set_property(GLOBAL APPEND PROPERTY DINO_TOOLS_MODULES ${ARGN})
endfunction()

# Links into TARGET the modules named (ALL: every module) and every module they depend on.
function(dino_link_modules target)
  if(ARGN STREQUAL "ALL")
    get_property(mods GLOBAL PROPERTY DINO_MODULES)
  else()
    set(mods "")
    set(todo ${ARGN})
    while(todo)
      list(POP_FRONT todo m)
      if(NOT TARGET ${m} OR m IN_LIST mods)
        continue()  # a module without sources on this build, or one already taken
      endif()
      list(APPEND mods ${m})
      get_property(deps GLOBAL PROPERTY DINO_MODULE_DEPS_${m})
      list(APPEND todo ${deps})
    endwhile()
  endif()
  target_link_libraries(${target} PRIVATE ${mods})
endfunction()

# Writes FILE: one line per module, "FLOOR DIR DEP_DIR..." (FLOOR: runtime, game or tools),
# for the layer check.
function(dino_write_layers file)
  get_property(mods GLOBAL PROPERTY DINO_MODULES)
  get_property(tools GLOBAL PROPERTY DINO_TOOLS_MODULES)
  set(text "")
  foreach(m IN LISTS mods)
    get_property(dir GLOBAL PROPERTY DINO_MODULE_DIR_${m})
    get_property(deps GLOBAL PROPERTY DINO_MODULE_DEPS_${m})
    if(m IN_LIST tools)
      set(floor tools)
    elseif(dir MATCHES "^platform/")
      set(floor runtime)
    else()
      set(floor game)
    endif()
    set(line "${floor} ${dir}")
    foreach(d IN LISTS deps)
      get_property(ddir GLOBAL PROPERTY DINO_MODULE_DIR_${d})
      if(NOT ddir)
        message(FATAL_ERROR "module ${m} names ${d}, which is not a module declared before it")
      endif()
      string(APPEND line " ${ddir}")
    endforeach()
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
