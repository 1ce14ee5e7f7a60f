# Install layout of Varnell and its Debian package.
#
#   bin/Varnell, bin/varnell-batch          the programs; they find the engine through their
#                                           run path $ORIGIN/../lib
#   lib/libtintcore.so.<version>            the engine, with its soname and link names
#   share/varnell/                          the program folder: data/'s Language/, Images/,
#                                           the shipped collections, and the help files
#   share/applications/varnell.desktop      the desktop entry
#   share/icons/hicolor/<size>/apps/        the icon, PNG sizes and SVG
#   share/mime/packages/varnell.xml         the file types .prs, .col, .shw
#   share/man/man1/                         the manual pages
include(GNUInstallDirs)

set(VARNELL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(VARNELL_INSTALL_LIBDIR lib)

install(TARGETS tintcore
    LIBRARY DESTINATION ${VARNELL_INSTALL_LIBDIR}
    COMPONENT runtime)

foreach(program Varnell varnell-batch)
    set_target_properties(${program} PROPERTIES
        INSTALL_RPATH "$ORIGIN/../${VARNELL_INSTALL_LIBDIR}")
    install(TARGETS ${program}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT runtime)
endforeach()

# The program folder of an installed program: each folder of data/ by its name, except the
# help files, which the program looks for directly in its folder.
file(GLOB varnell_data_entries LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/data/*)
foreach(entry ${varnell_data_entries})
    get_filename_component(name ${entry} NAME)
    if(IS_DIRECTORY ${entry} AND name STREQUAL "help")
        install(DIRECTORY ${entry}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/varnell
            COMPONENT runtime)
    elseif(IS_DIRECTORY ${entry})
        install(DIRECTORY ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/varnell
            COMPONENT runtime)
    else()
        install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/varnell COMPONENT runtime)
    endif()
endforeach()

# The install marker: a program folder that holds it is never written by the program, which
# keeps its files in the user's data folder instead (app/core/storage/program_folder.h).
install(FILES ${VARNELL_PACKAGING_DIR}/installed DESTINATION ${CMAKE_INSTALL_DATADIR}/varnell
    COMPONENT runtime)

install(FILES ${VARNELL_PACKAGING_DIR}/varnell.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT runtime)
install(FILES ${VARNELL_PACKAGING_DIR}/varnell.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    COMPONENT runtime)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${VARNELL_PACKAGING_DIR}/icons/varnell-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME varnell.png
        COMPONENT runtime)
endforeach()
install(FILES ${VARNELL_PACKAGING_DIR}/icons/varnell.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    COMPONENT runtime)
install(FILES
    ${VARNELL_PACKAGING_DIR}/man/Varnell.1
    ${VARNELL_PACKAGING_DIR}/man/varnell-batch.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT runtime)

# Debian package: cpack -G DEB in the build folder (scripts/package.sh does it all).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orrowin)
set(CPACK_PACKAGE_CONTACT "Varnell developers <varnell@orrowin.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Colour correction of photographs by reference colours")
set(CPACK_PACKAGE_DESCRIPTION
    "Varnell corrects the colours of photographs by reference colours: mark what should be \
white, black or gray, or a colour from a colour collection, and the engine computes the \
correction from the marked rectangles. It rotates, flips, resizes and prints pictures, keeps \
colour collections and plays recorded examples. varnell-batch applies saved processing files \
and transforms to many pictures from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME varnell)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varnell developers <varnell@orrowin.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the engine inside the package through the programs' run path, so the
# dependencies name only the system's libraries.
# The scanner adapter loads libsane at run time; mail goes through xdg-email.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsane1, xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "parallel")
include(CPack)
