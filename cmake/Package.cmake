# The Debian packages: `cpack -G DEB` in a configured build directory (scripts/package.sh).
# Two packages, one per install component, together exactly what `cmake --install` puts
# under /usr:
#   tarnwick-ndx  the command-line tool and its manual page; the C++ runtime only, no Qt, so
#                 that it installs on a build server or in a container;
#   tarnwick      the viewer, its desktop entry, metainfo, MIME type, icons and manual page.
# The viewer recommends the tool rather than depending on it: it runs without it, but its
# manual page sends the user there to learn why an index is refused, and apt installs
# recommended packages unless told not to.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Tarnwick authors")
set(CPACK_PACKAGE_CONTACT "The Tarnwick authors <tarnwick@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ndx)
if(TARGET tarnwick)
    list(APPEND CPACK_COMPONENTS_ALL viewer)
endif()
set(CPACK_DEBIAN_NDX_PACKAGE_NAME tarnwick-ndx)
set(CPACK_DEBIAN_VIEWER_PACKAGE_NAME tarnwick)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Release 1 was one package holding both programs; from release 2 on the tool has a package of
# its own, which takes /usr/bin/tarnwick-ndx over from that one on upgrade.
set(CPACK_DEBIAN_PACKAGE_RELEASE 2)
set(TARNWICK_FIRST_SPLIT_RELEASE "0.1.0-2")
set(CPACK_DEBIAN_NDX_PACKAGE_REPLACES "tarnwick (<< ${TARNWICK_FIRST_SPLIT_RELEASE})")
set(CPACK_DEBIAN_NDX_PACKAGE_BREAKS "tarnwick (<< ${TARNWICK_FIRST_SPLIT_RELEASE})")
set(CPACK_DEBIAN_VIEWER_PACKAGE_RECOMMENDS tarnwick-ndx)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARNWICK_HOMEPAGE}")
# The libraries the programs link come from dpkg-shlibdeps. Qt loads two things as plugins,
# which no linker sees: the SVG image plugin (the icons are SVG) and the platform plugins
# that put a window on an X11 or Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_VIEWER_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins")

# The synopsis, then the extended description in lines of at most 80 characters.
set(CPACK_COMPONENT_VIEWER_DESCRIPTION
    "viewer for catalogued collections of small source files
Tarnwick shows a collection of small source files through its plain-text
index (.ndx) as four linked lists (Sections, Groups, Files and Notes), opens
member files read-only in view windows, searches the text of every member
file and finds files by their description. It opens an index named on the
command line, dropped on its window or opened from the file manager. It never
writes and keeps no settings.")
set(CPACK_COMPONENT_NDX_DESCRIPTION
    "check, dump and search Tarnwick collection indexes
tarnwick-ndx works on the plain-text index (.ndx) of a collection of small
source files, as the Tarnwick viewer reads it: it checks that an index loads
and says why one is refused, dumps its lists and tables, and searches the
member files and the Files list as the viewer's Find text and Locate file do.
It needs no display and no Qt.")

# What Debian requires of every package beside the programs: the copyright notice and a
# changelog, in each package's own documentation directory.
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER "${component}" upper)
    set(packageName "${CPACK_DEBIAN_${upper}_PACKAGE_NAME}")
    set(changelog "${PROJECT_BINARY_DIR}/data/${packageName}/changelog.Debian")
    set(CPACK_PACKAGE_NAME_IN_CHANGELOG "${packageName}")
    configure_file("${TARNWICK_DATA_DIR}/changelog.Debian.in" "${changelog}" @ONLY)
    add_custom_command(OUTPUT "${changelog}.gz"
        COMMAND gzip -9nkf "${changelog}"
        DEPENDS "${changelog}"
        COMMENT "Compressing the Debian changelog of ${packageName}" VERBATIM)
    add_custom_target(tarnwick_package_docs_${component} ALL DEPENDS "${changelog}.gz")
    add_dependencies(tarnwick_installed tarnwick_package_docs_${component})
    install(FILES "${TARNWICK_DATA_DIR}/copyright" "${changelog}.gz"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${packageName}" COMPONENT ${component})
endforeach()

include(CPack)
