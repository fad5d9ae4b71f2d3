# Installing Vantrel like any desktop application, and its Debian package.
#
#   cmake --install build --prefix /usr      (or DESTDIR=... for staging)
#   cmake --build build --target package     (build/vantrel_<version>_<arch>.deb)
#
# bin/vantrel finds the empty database and the help file in ../share/vantrel.

include(GNUInstallDirs)

set(VANTREL_APP_ID org.vantrel.Vantrel)
set(VANTREL_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The icon theme's sizes: the two pixel drawings of the icon, and the larger
# ones rendered from its scalable drawing.
find_package(Qt6 REQUIRED COMPONENTS Svg)
add_executable(vantrel-make-icons ${PROJECT_SOURCE_DIR}/tools/MakeIcons.cpp)
target_link_libraries(vantrel-make-icons PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(vantrel-make-icons PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools AUTOMOC OFF AUTORCC OFF)
set(VANTREL_ICON_SIZES 16 32 48 64 128 256)
set(VANTREL_ICONS ${VANTREL_PACKAGING_DIR}/hicolor/scalable/apps/vantrel.svg)
foreach(size IN LISTS VANTREL_ICON_SIZES)
    list(APPEND VANTREL_ICONS ${VANTREL_PACKAGING_DIR}/hicolor/${size}x${size}/apps/vantrel.png)
endforeach()
# The Windows program's icon too: its build has no Qt Svg and takes the copy
# kept in resources/icons, which a test compares with this one.
set(VANTREL_WINDOWS_ICON ${VANTREL_PACKAGING_DIR}/vantrel.ico)
list(APPEND VANTREL_ICONS ${VANTREL_WINDOWS_ICON})
add_custom_command(
    OUTPUT ${VANTREL_ICONS}
    COMMAND vantrel-make-icons ${PROJECT_SOURCE_DIR}/resources/icons/vantrel-16.xpm
            ${PROJECT_SOURCE_DIR}/resources/icons/vantrel-32.xpm
            ${PROJECT_SOURCE_DIR}/resources/icons/vantrel.svg ${VANTREL_PACKAGING_DIR}/hicolor
            ${VANTREL_WINDOWS_ICON}
    DEPENDS vantrel-make-icons ${PROJECT_SOURCE_DIR}/resources/icons/vantrel-16.xpm
            ${PROJECT_SOURCE_DIR}/resources/icons/vantrel-32.xpm
            ${PROJECT_SOURCE_DIR}/resources/icons/vantrel.svg
    COMMENT "Drawing the icon theme's icons"
    VERBATIM)

# The empty database an installed program copies into the analyst's data folder.
set(VANTREL_TEMPLATE ${VANTREL_PACKAGING_DIR}/Strain.mdb)
add_custom_command(
    OUTPUT ${VANTREL_TEMPLATE}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${VANTREL_TEMPLATE}
    COMMAND vantrel-make-db ${VANTREL_TEMPLATE}
    DEPENDS vantrel-make-db
    COMMENT "Making the empty database to install"
    VERBATIM)

configure_file(${PROJECT_SOURCE_DIR}/packaging/${VANTREL_APP_ID}.metainfo.xml
    ${VANTREL_PACKAGING_DIR}/${VANTREL_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/vantrel.1 ${VANTREL_PACKAGING_DIR}/vantrel.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${VANTREL_PACKAGING_DIR}/changelog @ONLY)

# Debian wants both compressed, without a time stamp in the gzip header.
set(VANTREL_GZIPPED ${VANTREL_PACKAGING_DIR}/vantrel.1.gz ${VANTREL_PACKAGING_DIR}/changelog.gz)
add_custom_command(
    OUTPUT ${VANTREL_GZIPPED}
    COMMAND gzip -9nkf ${VANTREL_PACKAGING_DIR}/vantrel.1 ${VANTREL_PACKAGING_DIR}/changelog
    DEPENDS ${VANTREL_PACKAGING_DIR}/vantrel.1 ${VANTREL_PACKAGING_DIR}/changelog
    VERBATIM)

add_custom_target(install_files ALL DEPENDS ${VANTREL_ICONS} ${VANTREL_TEMPLATE} ${VANTREL_GZIPPED})

install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VANTREL_TEMPLATE} ${PROJECT_SOURCE_DIR}/resources/help/StrainHelp.hlp
    DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/help/StrainHelp
    ${PROJECT_SOURCE_DIR}/resources/help/es
    DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VANTREL_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The type of Vantrel's own databases, so that the desktop offers Vantrel for
# them and for no other SQLite file.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VANTREL_APP_ID}.mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${VANTREL_APP_ID}.xml)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/completions/vantrel.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vantrel)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/completions/_vantrel
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${VANTREL_PACKAGING_DIR}/${VANTREL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${VANTREL_PACKAGING_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${VANTREL_PACKAGING_DIR}/vantrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${VANTREL_PACKAGING_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "Vantrel Software")
set(CPACK_PACKAGE_CONTACT "Vantrel Software <support@vantrel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Strain Index job analysis for ergonomics analysts")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vantrel rates the risk of hand-intensive job tasks with the Strain Index.\n"
    "The analyst enters what was observed; Vantrel computes the multipliers\n"
    "and the score, colours the score by its risk band and keeps every\n"
    "analysis in a database file in the analyst's own data folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the program links decide the dependencies; the toolkit's
# window-system plugin is loaded at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The codecs and demuxers the video decoder finds through GStreamer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-liberation, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav")
include(CPack)
