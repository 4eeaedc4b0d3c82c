# SPDX-License-Identifier: MIT
# The Debian package: `cmake --build BUILD --target package` or `cpack` in the build folder.
# Its version comes from resources/, which derives it from the versions in the root CMakeLists.txt.
if(NOT PLORVIK_PACKAGE_VERSION)
    message(FATAL_ERROR "resources/ must be added before cmake/packaging.cmake is included")
endif()

# qt_standard_project_setup() gives installed programs a run path of $ORIGIN/../lib for bundles
# that ship their own libraries. plorvik ships none and uses the system's, which that path must
# not get ahead of.
set_property(TARGET plorvik PROPERTY INSTALL_RPATH "")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plorvik)
set(CPACK_PACKAGE_VERSION "${PLORVIK_PACKAGE_VERSION}")
set(CPACK_PACKAGE_VENDOR "The plorvik developers")
set(CPACK_PACKAGE_CONTACT "The plorvik developers <plorvik@plorvik.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows these lines as they are, and wants them within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [=[
plorvik makes counterfeit message boxes. Pick a kind (warning, error,
information, confirmation, or custom with a caption of your own), type the
text, choose up to three of eleven standard buttons and press Create: the
message appears as a real modal dialog over whatever application is in front.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries are found by dpkg-shlibdeps in the binary itself. The window's font is asked for by
# name at run time, which no tool can see in the binary, so it is the one dependency named here:
# Liberation Sans Narrow, in a package of its own from Debian 13 on, in fonts-liberation 1.x
# before.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation-sans-narrow | fonts-liberation (<< 1:2)")
# Plugins Qt loads at run time, which dpkg-shlibdeps cannot see either, and without which plorvik
# still runs, only less at home: qt6-wayland lets it run natively on a Wayland desktop that has no
# XWayland; Qt's SVG icon engine (qt6-svg-plugins from Debian 13 on, part of libqt6svg6 before)
# draws the icons of desktops whose icon theme is SVG only, KDE's Breeze and GNOME's Adwaita, for
# which the message would otherwise show Qt's built-in icons, or none on its buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-svg-plugins | libqt6svg6 (<< 6.5)")

include(CPack)
