# SPDX-License-Identifier: MIT
# Each layer's headers are included by the layer's name ("core/types.h"), and only targets that
# link the layer can reach them: the headers the layer's target lists are exposed through an
# include directory of the target's own, which PRIVATE links between layers do not pass on. So a
# wrong-way include (core including a widget, the composer including a window) does not compile,
# and a folder inside a layer (platform/x11) is reachable only through the target that lists it.
#
#   plorvik_layer(TARGET NAME): TARGET's headers become "NAME/header.h".
function(plorvik_layer target name)
    set(root ${PROJECT_BINARY_DIR}/layers/${target})
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.h$")
            continue()
        endif()
        get_filename_component(header ${source} NAME)
        set(link ${root}/${name}/${header})
        if(NOT IS_SYMLINK ${link})
            file(MAKE_DIRECTORY ${root}/${name})
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${link} SYMBOLIC)
        endif()
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
