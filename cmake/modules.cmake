# One object library per source folder: dino_module(NAME DIR DEPS...) globs DIR's sources.
# Game and runtime code registers components and statics from static initialisers, which a
# static archive would drop, so every executable links all modules' objects directly
# (dino_link_modules).
#
# DEPS names exactly the modules (dino_*) and libraries that DIR's code includes: the layer
# check (scripts/check-layers, a CTest test) fails when a file includes a header of a module
# its own does not name, when a declared module is never included, when a runtime file
# includes a game header, and when game code includes a runtime detail/ header.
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

# Links every module into TARGET.
function(dino_link_modules target)
  get_property(mods GLOBAL PROPERTY DINO_MODULES)
  target_link_libraries(${target} PRIVATE ${mods})
endfunction()

# Writes FILE: one line per module, "DIR DEP_DIR...", for the layer check.
function(dino_write_layers file)
  get_property(mods GLOBAL PROPERTY DINO_MODULES)
  set(text "")
  foreach(m IN LISTS mods)
    get_property(dir GLOBAL PROPERTY DINO_MODULE_DIR_${m})
    get_property(deps GLOBAL PROPERTY DINO_MODULE_DEPS_${m})
    set(line "${dir}")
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
