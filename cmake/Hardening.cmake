# The hardening Debian builds its own packages with (dpkg-buildflags): checked
# string and memory functions, stack protection, and relocations made
# read-only after start. Only in optimised builds (the checks need the
# optimiser) and not under the sanitizers (TOLVANE_SANITIZERS, or the
# fuzzers' own), which do these checks their own way.
if(NOT TOLVANE_SANITIZERS AND NOT TOLVANE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT APPLE)
    set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    add_compile_definitions($<${optimised}:_FORTIFY_SOURCE=2>)
    add_compile_options(-fstack-protector-strong)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
