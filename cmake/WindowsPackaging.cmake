# What the Windows build adds to vantrel.exe and makes for its installer
# (scripts/build-windows.sh lays out the files and runs NSIS):
#
# - the version Explorer shows, compiled into vantrel.exe;
# - packaging/Strain.mdb, the empty database the installer puts in share/vantrel,
#   from which each analyst's own is made (bin/Strain.mdb may hold analyses).

set(VANTREL_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/vantrel.rc.in
    ${VANTREL_PACKAGING_DIR}/vantrel-version.rc @ONLY)
target_sources(vantrel PRIVATE ${VANTREL_PACKAGING_DIR}/vantrel-version.rc)

set(VANTREL_TEMPLATE ${VANTREL_PACKAGING_DIR}/Strain.mdb)
add_custom_command(
    OUTPUT ${VANTREL_TEMPLATE}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${VANTREL_TEMPLATE}
    COMMAND vantrel-make-db ${VANTREL_TEMPLATE}
    DEPENDS vantrel-make-db
    COMMENT "Making the empty database to install"
    VERBATIM)
add_custom_target(install_files ALL DEPENDS ${VANTREL_TEMPLATE})
