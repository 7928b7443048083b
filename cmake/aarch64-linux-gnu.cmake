# Cross-compiles for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu.
# The programs then need only the ARM64 C library (Debian: libc6:arm64), as
# the C++ runtime is linked in; tools/build-arm64.sh builds with this file
# and tools/qemu-arm64.sh runs what it built on this machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(HANDODDS_CROSS_PREFIX aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${HANDODDS_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${HANDODDS_CROSS_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${HANDODDS_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")
