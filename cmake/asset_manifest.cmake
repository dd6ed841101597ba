# Writes the assets' manifest: cmake -DROOT=DIR -P asset_manifest.cmake. One asset path a line,
# sorted, from DIR; the file is rewritten only when the list changed, and by rename, so builds
# that run at once never see half a file. The game lists scenes and models from it, because
# the files inside an app's package cannot be listed by scanning (src/platform/assets).
if(NOT ROOT)
  message(FATAL_ERROR "asset_manifest.cmake needs -DROOT=<assets folder>")
endif()
set(manifest "${ROOT}/manifest.txt")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
list(FILTER files EXCLUDE REGEX "(^|/)\\.")  # hidden files and the manifest's own temporary files
list(REMOVE_ITEM files "manifest.txt")
list(SORT files)
set(text "# Every asset file, one path a line from the assets' root; written by the build.\n")
foreach(f IN LISTS files)
  string(APPEND text "${f}\n")
endforeach()
set(old "")
if(EXISTS "${manifest}")
  file(READ "${manifest}" old)
endif()
if(NOT old STREQUAL text)
  string(RANDOM LENGTH 8 tag)
  file(WRITE "${ROOT}/.manifest.${tag}.tmp" "${text}")
  file(RENAME "${ROOT}/.manifest.${tag}.tmp" "${manifest}")
endif()
