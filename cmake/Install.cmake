# Where a Linux distribution expects Tarnwick's files: the two programs, the desktop entry,
# the AppStream metainfo, the icon in every hicolor size and the manual pages. Included from
# the top-level CMakeLists.txt once the programs' targets exist, and before the tests, which
# check what it installs.
include(GNUInstallDirs)

# The reverse-DNS id names the desktop entry, the metainfo and the icon, and is the name the
# viewer gives Qt as its desktop file, so that compositors find its icon.
set(TARNWICK_APP_ID "io.github.tarnwick.Tarnwick")
# The file type of an index, as the desktop entry, the metainfo and the shared-mime-info
# package name it.
set(TARNWICK_MIME_TYPE "application/x-tarnwick-index")
set(TARNWICK_HOMEPAGE "https://github.com/tarnwick/tarnwick")
set(TARNWICK_SCREENSHOT_BASE "https://raw.githubusercontent.com/tarnwick/tarnwick/main/docs")
set(TARNWICK_ICON_SIZES 16 22 24 32 48 64 128 256)
set(TARNWICK_DATA_DIR "${PROJECT_SOURCE_DIR}/data")
set(TARNWICK_MAN_DIR "${PROJECT_SOURCE_DIR}/docs/man")

# Two packages, two install components: "ndx", the command-line tool, which needs no Qt, and
# "viewer", the desktop program with its desktop files.
install(TARGETS tarnwick-ndx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ndx)

# Debian's manual pages are compressed; gzip -n keeps the result the same from build to build.
set(TARNWICK_MAN_PAGES tarnwick-ndx.1)
if(TARGET tarnwick)
    list(APPEND TARNWICK_MAN_PAGES tarnwick.1)
endif()
set(manOutputs)
foreach(page IN LISTS TARNWICK_MAN_PAGES)
    set(copy "${PROJECT_BINARY_DIR}/man/${page}")
    set(compressed "${copy}.gz")
    add_custom_command(OUTPUT "${compressed}"
        COMMAND ${CMAKE_COMMAND} -E copy "${TARNWICK_MAN_DIR}/${page}" "${copy}"
        COMMAND gzip -9nf "${copy}"
        DEPENDS "${TARNWICK_MAN_DIR}/${page}"
        COMMENT "Compressing the manual page ${page}" VERBATIM)
    list(APPEND manOutputs "${compressed}")
    if(page STREQUAL "tarnwick-ndx.1")
        set(component ndx)
    else()
        set(component viewer)
    endif()
    install(FILES "${compressed}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endforeach()
add_custom_target(tarnwick_man_pages ALL DEPENDS ${manOutputs})

if(TARGET tarnwick)
    target_compile_definitions(tarnwick PRIVATE TARNWICK_APP_ID="${TARNWICK_APP_ID}")
    install(TARGETS tarnwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT viewer)

    install(FILES "${TARNWICK_DATA_DIR}/${TARNWICK_APP_ID}.desktop"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT viewer)
    # Installing it activates the file triggers that rebuild the MIME database.
    install(FILES "${TARNWICK_DATA_DIR}/${TARNWICK_APP_ID}.mime.xml"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${TARNWICK_APP_ID}.xml
            COMPONENT viewer)
    set(TARNWICK_METAINFO "${PROJECT_BINARY_DIR}/data/${TARNWICK_APP_ID}.metainfo.xml")
    configure_file("${TARNWICK_DATA_DIR}/${TARNWICK_APP_ID}.metainfo.xml.in"
                   "${TARNWICK_METAINFO}" @ONLY)
    install(FILES "${TARNWICK_METAINFO}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
            COMPONENT viewer)

    # The icon is drawn once, as SVG; the PNG sizes are rendered from it at build time.
    set(iconSource "${PROJECT_SOURCE_DIR}/src/ui/mainwin/icons/tarnwick.svg")
    set(iconRoot "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
    install(FILES "${iconSource}" DESTINATION ${iconRoot}/scalable/apps
            RENAME ${TARNWICK_APP_ID}.svg COMPONENT viewer)
    find_program(TARNWICK_RSVG_CONVERT rsvg-convert)
    if(TARNWICK_RSVG_CONVERT)
        set(pngOutputs)
        foreach(size IN LISTS TARNWICK_ICON_SIZES)
            set(png "${PROJECT_BINARY_DIR}/icons/${size}/${TARNWICK_APP_ID}.png")
            add_custom_command(OUTPUT "${png}"
                COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/icons/${size}"
                COMMAND "${TARNWICK_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}"
                        "${iconSource}"
                DEPENDS "${iconSource}"
                COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
            list(APPEND pngOutputs "${png}")
            install(FILES "${png}" DESTINATION ${iconRoot}/${size}x${size}/apps
                    COMPONENT viewer)
        endforeach()
        add_custom_target(tarnwick_icons ALL DEPENDS ${pngOutputs})
    else()
        message(WARNING "rsvg-convert (Debian: librsvg2-bin) not found: only the scalable "
                        "icon is installed")
    endif()
endif()

# Everything the rules above install, so that a package build need not build the rest (tests,
# benchmarks) that shares its build directory.
add_custom_target(tarnwick_installed)
add_dependencies(tarnwick_installed tarnwick-ndx tarnwick_man_pages)
foreach(target tarnwick tarnwick_icons)
    if(TARGET ${target})
        add_dependencies(tarnwick_installed ${target})
    endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/Package.cmake")
