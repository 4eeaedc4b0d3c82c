# SPDX-License-Identifier: MIT
# Each layer's headers are included by the layer's name ("core/types.h"), and only targets that
# link the layer can reach them: the layer's folder is exposed through an include directory of
# its own, which PRIVATE links between layers do not pass on. So a wrong-way include (core
# including a widget, the composer including a window) does not compile.
function(plorvik_layer target layer)
    set(root ${PROJECT_BINARY_DIR}/layers/${layer})
    if(NOT EXISTS ${root}/${layer})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
