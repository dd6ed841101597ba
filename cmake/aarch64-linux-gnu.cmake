# The ARM64 Linux build: Debian's cross compiler and the arm64 architecture's libraries
# (scripts/setup arm64), its programs run under qemu's user-mode emulator. docs/arm64.md.
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake   (scripts/build arm64)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Debian's multiarch layout: the arm64 libraries sit beside the machine's own in /usr, under
# lib/aarch64-linux-gnu, and the header-only ones (glm, nlohmann-json) serve both.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Tests and tools built here run through the emulator. The arm64 loader and libraries are those
# of Debian's arm64 architecture (/lib/ld-linux-aarch64.so.1, /usr/lib/aarch64-linux-gnu), where
# the emulator finds them without a -L root: the same libraries the build linked against.
find_program(DINO_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DINO_QEMU_AARCH64})
