# The Debian package: `cpack -G DEB` in a configured build directory (scripts/package.sh).
# It holds exactly what `cmake --install` puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Tarnwick authors")
set(CPACK_PACKAGE_CONTACT "The Tarnwick authors <tarnwick@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for catalogued collections of small source files")
# Debian wants the extended description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnwick shows a collection of small source files through its plain-text
index (.ndx) as four linked lists (Sections, Groups, Files and Notes), opens
member files read-only in view windows, searches the text of every member
file and finds files by their description. It never writes and keeps no
settings. tarnwick-ndx checks, dumps and searches index files from the
command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARNWICK_HOMEPAGE}")
# The libraries the programs link come from dpkg-shlibdeps. Qt loads two things as plugins,
# which no linker sees: the SVG image plugin (the icons are SVG) and the platform plugins
# that put a window on an X11 or Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET tarnwick)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins")
endif()

# What Debian requires of every package beside the programs: the copyright notice and a
# changelog, in the package's own documentation directory.
set(TARNWICK_PACKAGE_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}")
set(changelog "${PROJECT_BINARY_DIR}/data/changelog.Debian")
configure_file("${TARNWICK_DATA_DIR}/changelog.Debian.in" "${changelog}" @ONLY)
add_custom_command(OUTPUT "${changelog}.gz"
    COMMAND gzip -9nkf "${changelog}"
    DEPENDS "${changelog}"
    COMMENT "Compressing the Debian changelog" VERBATIM)
add_custom_target(tarnwick_package_docs ALL DEPENDS "${changelog}.gz")
add_dependencies(tarnwick_installed tarnwick_package_docs)
install(FILES "${TARNWICK_DATA_DIR}/copyright" "${changelog}.gz"
        DESTINATION "${TARNWICK_PACKAGE_DOC_DIR}")

include(CPack)
