# Each layer's headers are reachable only through the layer's own include
# root: a folder in the build tree that holds one link, named after the layer,
# to the layer's sources. A library exports the root of its layer, and a
# target sees the roots of the libraries it links and of nothing else, so an
# include of a layer above it (one it may not link) is not found and the
# build fails. tests/layers checks the same directions in the sources.
function(tolvane_layer target layer)
    set(root ${PROJECT_BINARY_DIR}/layers/${layer})
    if(NOT IS_SYMLINK ${root}/${layer})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
