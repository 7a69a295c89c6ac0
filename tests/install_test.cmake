cmake_minimum_required(VERSION 3.25)
# Installs the build into a fresh prefix and checks that a desktop finds the
# program there: the executable, its menu entry, its icon in every size, the
# software centre's metadata, the manual page and the user guide; and that
# the scenario driver, a developers' tool, stays out.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(entry_file share/applications/org.tolvane.Tolvane.desktop)
set(expected bin/tolvane ${entry_file}
             share/icons/hicolor/scalable/apps/tolvane.svg
             share/metainfo/org.tolvane.Tolvane.metainfo.xml
             share/man/man1/tolvane.1.gz
             share/tolvane/guide.html
             share/doc/tolvane/copyright)
if(WITH_PNG_ICONS)
    foreach(size 48 64 128 256)
        list(APPEND expected share/icons/hicolor/${size}x${size}/apps/tolvane.png)
    endforeach()
endif()
foreach(path ${expected})
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
if(EXISTS "${PREFIX}/bin/tolvane-driver")
    message(FATAL_ERROR "the scenario driver was installed with the program")
endif()
file(STRINGS "${PREFIX}/${entry_file}" entry)
foreach(line "Exec=tolvane" "Icon=tolvane" "Type=Application")
    if(NOT "${line}" IN_LIST entry)
        message(FATAL_ERROR "the desktop entry lacks ${line}")
    endif()
endforeach()
file(READ "${PREFIX}/share/metainfo/org.tolvane.Tolvane.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
    message(FATAL_ERROR "the metainfo's release is not version ${VERSION}")
endif()
