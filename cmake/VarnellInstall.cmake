# Install layout of Varnell and its Debian packages.
#
#   bin/Varnell, bin/varnell-batch          the programs; they find the engine through their
#                                           run path $ORIGIN/../lib
#   lib/libtintcore.so.<version>            the engine, with its soname link
#   lib/libtintcore.so, include/tintcore.h, the engine's link name, header and pkg-config file,
#   lib/pkgconfig/tintcore.pc               for programs built on it
#   share/varnell/                          the program folder: data/'s Language/, Images/,
#                                           the shipped collections, the help files and the
#                                           install marker
#   share/applications/varnell.desktop      the desktop entry
#   share/icons/hicolor/<size>/apps/        the icon, PNG sizes and SVG
#   share/mime/packages/varnell.xml         the file types .prs, .col, .shw, .vref
#   share/man/man1/                         the manual pages, compressed
#   share/doc/<package>/                    each package's copyright and changelog
#   share/lintian/overrides/<package>       what lintian reports that is meant, with reasons
#
# Three install components, one Debian package each: "program" (varnell), "library"
# (libtintcore0, named after the engine's soname) and "development" (libtintcore-dev).
include(GNUInstallDirs)

set(VARNELL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(VARNELL_INSTALL_LIBDIR lib)

install(TARGETS tintcore
    LIBRARY DESTINATION ${VARNELL_INSTALL_LIBDIR}
    COMPONENT library
    NAMELINK_COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/engine/include/tintcore.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT development)
# The pkg-config file finds the prefix from its own place, so that it holds wherever the tree
# is installed.
configure_file(${VARNELL_PACKAGING_DIR}/tintcore.pc.in ${PROJECT_BINARY_DIR}/tintcore.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tintcore.pc
    DESTINATION ${VARNELL_INSTALL_LIBDIR}/pkgconfig
    COMPONENT development)

foreach(program Varnell varnell-batch)
    set_target_properties(${program} PROPERTIES
        INSTALL_RPATH "$ORIGIN/../${VARNELL_INSTALL_LIBDIR}")
    install(TARGETS ${program}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT program)
endforeach()

# The program folder of an installed program: each folder of data/ by its name, except the
# help files, which the program looks for directly in its folder, and the descriptions of the
# examples, whose shows the build writes into Images beside the program.
file(GLOB varnell_data_entries LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/data/*)
foreach(entry ${varnell_data_entries})
    get_filename_component(name ${entry} NAME)
    if(IS_DIRECTORY ${entry} AND name STREQUAL "examples")
        continue()
    elseif(IS_DIRECTORY ${entry} AND name STREQUAL "help")
        install(DIRECTORY ${entry}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/varnell
            COMPONENT program)
    elseif(IS_DIRECTORY ${entry})
        install(DIRECTORY ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/varnell
            COMPONENT program)
    else()
        install(FILES ${entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/varnell COMPONENT program)
    endif()
endforeach()

foreach(show ${VARNELL_EXAMPLE_SHOWS})
    install(FILES $<TARGET_FILE_DIR:Varnell>/Images/${show}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/varnell/Images COMPONENT program)
endforeach()

# The install marker: a program folder that holds it is never written by the program, which
# keeps its files in the user's data folder instead (app/core/storage/program_folder.h).
install(FILES ${VARNELL_PACKAGING_DIR}/installed DESTINATION ${CMAKE_INSTALL_DATADIR}/varnell
    COMPONENT program)

install(FILES ${VARNELL_PACKAGING_DIR}/varnell.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT program)
install(FILES ${VARNELL_PACKAGING_DIR}/varnell.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    COMPONENT program)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${VARNELL_PACKAGING_DIR}/icons/varnell-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME varnell.png
        COMPONENT program)
endforeach()
install(FILES ${VARNELL_PACKAGING_DIR}/icons/varnell.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    COMPONENT program)

# The Debian revision of the packages: raised when the packaging changes and the program not.
set(VARNELL_DEB_RELEASE 1)
set(VARNELL_DEB_VERSION ${PROJECT_VERSION}-${VARNELL_DEB_RELEASE})
set(VARNELL_PACKAGES varnell libtintcore0 libtintcore-dev)
set(VARNELL_PACKAGE_COMPONENTS program library development)

# Manual pages and changelogs are installed compressed, as Debian has them: gzip -9n, without
# a name or time stamp, so that the same sources give the same packages.
set(varnell_compressed_dir ${PROJECT_BINARY_DIR}/packaging)
set(varnell_compressed)
function(varnell_compressed_file source output)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9n -c ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${output}")
    set(varnell_compressed ${varnell_compressed} ${output} PARENT_SCOPE)
endfunction()
foreach(page Varnell varnell-batch)
    varnell_compressed_file(${VARNELL_PACKAGING_DIR}/man/${page}.1
        ${varnell_compressed_dir}/${page}.1.gz)
    install(FILES ${varnell_compressed_dir}/${page}.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT program)
endforeach()
foreach(package component IN ZIP_LISTS VARNELL_PACKAGES VARNELL_PACKAGE_COMPONENTS)
    set(PACKAGE ${package})
    set(VERSION ${VARNELL_DEB_VERSION})
    configure_file(${VARNELL_PACKAGING_DIR}/debian/changelog.in
        ${varnell_compressed_dir}/${package}/changelog.Debian @ONLY)
    varnell_compressed_file(${varnell_compressed_dir}/${package}/changelog.Debian
        ${varnell_compressed_dir}/${package}/changelog.Debian.gz)
    install(FILES
        ${VARNELL_PACKAGING_DIR}/debian/copyright
        ${varnell_compressed_dir}/${package}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
        COMPONENT ${component})
    # The tags lintian reports on the package that are as they should be, each with its reason.
    install(FILES ${VARNELL_PACKAGING_DIR}/debian/lintian/${package}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        COMPONENT ${component})
endforeach()
add_custom_target(varnell_compressed_files ALL DEPENDS ${varnell_compressed})

# Debian packages: cpack -G DEB in the build folder (scripts/package.sh does it all).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orrowin)
set(CPACK_PACKAGE_CONTACT "Varnell developers <varnell@orrowin.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${VARNELL_PACKAGE_COMPONENTS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VARNELL_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varnell developers <varnell@orrowin.example>")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Each package's dependencies are computed from its binaries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The program. dpkg-shlibdeps finds the engine in the build folder; the dependency on the
# engine's package of the same version is written here.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME varnell)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "libtintcore0 (= ${VARNELL_DEB_VERSION})")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/engine)
# The scanner adapter loads libsane at run time; mail goes through xdg-email.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "libsane1, xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "parallel")
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "colour correction of photographs by reference colours
Varnell corrects the colours of photographs by reference colours: mark what
should be white, black or gray, or a colour from a colour collection, and the
engine computes the correction from the marked rectangles. It rotates, flips,
resizes and prints pictures, keeps colour collections and plays recorded
examples.
.
varnell-batch applies saved processing files and transforms to many pictures
from the command line.")

# The engine library, named after its soname; its shlibs file tells the packages that link
# it which package and version to depend on, and its trigger has ldconfig run once after
# the packages of a run are unpacked.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libtintcore0)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# (Only the engine's package holds a shared library, so the shlibs file is made for it alone.)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${VARNELL_PACKAGING_DIR}/debian/triggers)
set(CPACK_POST_BUILD_SCRIPTS ${VARNELL_PACKAGING_DIR}/debian/drop_ldconfig_scripts.cmake)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "colour-correction engine of Varnell
Tintcore computes colour corrections of pictures from reference colours marked
on them, behind a plain C interface. Varnell and varnell-batch are built on it.
.
This package holds the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtintcore-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libtintcore0 (= ${VARNELL_DEB_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "colour-correction engine of Varnell (development files)
Tintcore computes colour corrections of pictures from reference colours marked
on them, behind a plain C interface. Varnell and varnell-batch are built on it.
.
This package holds the header, the pkg-config file and the link name needed to
build programs on the library.")
include(CPack)
