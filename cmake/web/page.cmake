# The browser build's page: index.html (the page, src/platform/web/page.html) and the game as
# dinoscope.js, .wasm and .data (the assets, packed and mounted at /assets), with WebGL 2 and the
# IndexedDB file system.
add_executable(dinoscope ${PROJECT_SOURCE_DIR}/app/web_main.cpp)
dino_link_modules(dinoscope dino_window dino_menus dino_creatures dino_demo dino_bot dino_web)
set_target_properties(dinoscope PROPERTIES SUFFIX ".js")
# The scene files and the checked reader refuse bad files by exception (the same message as on the
# desktop): only they pay for catching; everything links the library's exception support.
target_compile_options(dino_scene PRIVATE -fexceptions)
set(shell ${PROJECT_SOURCE_DIR}/src/platform/web/page.html)
set(assets ${PROJECT_SOURCE_DIR}/assets)
target_link_options(dinoscope PRIVATE
  -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_dino_pref,_dino_centre,_dino_forward,_dino_scene,_dino_notice,_dino_page_hidden,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall
  # SDL's audio driver calls these of Emscripten's script library (named in a file: they start with $).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/sdl_js_functions.json
  "SHELL:--preload-file ${assets}@/assets")
# A changed asset packs the data again.
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${assets}/*)
set_property(TARGET dinoscope APPEND PROPERTY LINK_DEPENDS ${asset_files})
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${shell} ${CMAKE_CURRENT_BINARY_DIR}/index.html DEPENDS ${shell})
add_custom_target(dinoscope_page ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/index.html)

# The number-text helper's portable form as built here, checked against the desktop's standard
# library (run by node: tests/web/browser_test.py).
add_executable(number_text_check ${PROJECT_SOURCE_DIR}/tests/web/number_text_check.cpp)
target_link_libraries(number_text_check PRIVATE dino_core)
set_target_properties(number_text_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/checks)
# One file: node's fetch cannot load the WebAssembly beside it by path.
target_link_options(number_text_check PRIVATE -sSINGLE_FILE=1 -sENVIRONMENT=node)
