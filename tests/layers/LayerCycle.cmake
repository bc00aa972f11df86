# Declares stand-in layers as the CMakeLists do, in dependency order, the last one closing a round
# through two others; the cycle check must stop at it and name the round. The first three declarations
# form no cycle and pass.
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/CheckLayerIncludes.cmake)
tev_check_layer_cycles(low "")
tev_check_layer_cycles(middle "low")
tev_check_layer_cycles(high "middle")
tev_check_layer_cycles(low "high")
