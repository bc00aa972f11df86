# Cross-build for 64-bit Windows (x64) with mingw-w64: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TEV_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)

# mingw-w64 GCC cannot align the Win64 stack to 32 bytes, yet spills 256-bit values with aligned moves:
# the assembler encodes every aligned vector move as an unaligned one, which cannot fault, so the
# 256-bit paths may run here as on Linux.
add_compile_options(-Wa,-muse-unaligned-vector-move)
add_compile_definitions(TEV_UNALIGNED_VECTOR_MOVES)
