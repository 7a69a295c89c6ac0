# What every target of the project is built with, set per target by one
# function so that nothing leaks into the Qt, GoogleTest or system code it
# links: the warnings, and with TOLVANE_SANITIZERS (a list such as
# "address;undefined") the sanitizers.
set(TOLVANE_SANITIZERS "" CACHE STRING
    "Sanitizers to build every target with, e.g. address;undefined (empty: none)")

function(tolvane_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
    # clang's -Wconversion adds signedness, which gcc's leaves alone in C++;
    # both compilers hold the code to the same set.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -Wno-sign-conversion)
    endif()
    if(TOLVANE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    tolvane_sanitizers(${target})
endfunction()

function(tolvane_sanitizers target)
    if(NOT TOLVANE_SANITIZERS)
        return()
    endif()
    list(JOIN TOLVANE_SANITIZERS "," sanitizers)
    target_compile_options(${target} PRIVATE -fsanitize=${sanitizers} -fno-omit-frame-pointer)
    if("undefined" IN_LIST TOLVANE_SANITIZERS)
        target_compile_options(${target} PRIVATE -fno-sanitize-recover=undefined)
    endif()
    # Static libraries pass the runtime on to whatever links them.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
        target_link_options(${target} INTERFACE -fsanitize=${sanitizers})
    else()
        target_link_options(${target} PRIVATE -fsanitize=${sanitizers})
    endif()
endfunction()
