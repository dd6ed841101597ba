# One object library per source folder: dino_module(NAME DIR DEPS...) globs DIR's sources.
# Game and runtime code registers components and statics from static initialisers, which a
# static archive would drop, so every executable links all modules' objects directly
# (dino_link_modules).
function(dino_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()  # a folder not written yet
  endif()
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY DINO_MODULES ${name})
endfunction()

# Links every module into TARGET.
function(dino_link_modules target)
  get_property(mods GLOBAL PROPERTY DINO_MODULES)
  target_link_libraries(${target} PRIVATE ${mods})
endfunction()
