cmake_minimum_required(VERSION 3.25)
# Installs the build into a fresh prefix and checks that a desktop finds the
# program there: the executable, its menu entry and its icon.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path bin/tolvane share/applications/tolvane.desktop
             share/icons/hicolor/scalable/apps/tolvane.svg)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
file(STRINGS "${PREFIX}/share/applications/tolvane.desktop" entry)
foreach(line "Exec=tolvane" "Icon=tolvane" "Type=Application")
    if(NOT "${line}" IN_LIST entry)
        message(FATAL_ERROR "the desktop entry lacks ${line}")
    endif()
endforeach()
