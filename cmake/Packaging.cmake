# The Debian package, built by CPack from the install rules:
#   cd build && cpack -G DEB          (or scripts/package.sh)
# It holds the program and what a desktop needs to offer it (data/), not the
# scenario driver. The library dependencies come from dpkg-shlibdeps; the
# fonts the window asks for by name are added here.
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VENDOR "The Tolvane developers")
set(CPACK_PACKAGE_CONTACT "The Tolvane developers <maintainers@tolvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fretboard map for the ten-string pedal steel guitar")
# The long description, wrapped for an 80-column terminal; CPack puts the
# summary above it.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tolvane shows the note of every string at every fret from 0 to 24 on"
    "the E9th or C6th neck of a ten-string pedal steel guitar. Pedals and"
    "knee levers retune their strings and the fretboard follows."
    ""
    "It finds where a note lies, and where the tones of a chord lie in any"
    "of twelve keys, and shows the key's major scale.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_RELEASE ${TOLVANE_DEBIAN_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts, by the name it asks for (view/window/fonts.cpp): Wine's metric
# match of "MS Sans Serif" and Liberation Sans keep the fixed layout from
# clipping its text; URW Gothic stands in for the title's display face.
# libpulse0 is opened at run time (sound/pulse_link.cpp), not linked, so the
# shared-library scan cannot find it: it is named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation2, libpulse0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-urw-base35")

# Lintian's notes on this package that do not apply to it, with the reasons.
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tolvane)

include(CPack)
