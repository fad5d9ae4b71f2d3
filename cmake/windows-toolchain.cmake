# Cross-compiling for 64-bit Windows with MinGW-w64 (Debian's g++-mingw-w64-x86-64-posix).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/windows-toolchain.cmake -DVANTREL_WINDOWS_SDK=<sdk> ...
#
# VANTREL_WINDOWS_SDK (or the environment variable of that name) is the folder
# scripts/windows/sdk.sh prints. ctest runs the cross-built tests through Wine.
# The C++ runtime is MinGW's DLLs, shared with Qt's (scripts/build-windows.sh
# puts them beside the program).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VANTREL_WINDOWS_TRIPLET x86_64-w64-mingw32)

# The posix flavour: std::thread, std::mutex and friends.
set(CMAKE_C_COMPILER ${VANTREL_WINDOWS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTREL_WINDOWS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTREL_WINDOWS_TRIPLET}-windres)
set(CMAKE_AR ${VANTREL_WINDOWS_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VANTREL_WINDOWS_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT VANTREL_WINDOWS_SDK AND DEFINED ENV{VANTREL_WINDOWS_SDK})
    set(VANTREL_WINDOWS_SDK $ENV{VANTREL_WINDOWS_SDK})
endif()
# Passed on to try_compile's projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTREL_WINDOWS_SDK)

set(CMAKE_FIND_ROOT_PATH /usr/${VANTREL_WINDOWS_TRIPLET})
if(VANTREL_WINDOWS_SDK)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${VANTREL_WINDOWS_SDK})
    # Qt's tools (moc, rcc, uic, lupdate, lrelease) run on this machine: Debian's own.
    set(QT_HOST_PATH /usr CACHE PATH "")
    # Debian keeps Qt's CMake files in its multiarch folder.
    file(GLOB _vantrel_host_info /usr/lib/*/cmake/Qt6HostInfo)
    if(_vantrel_host_info)
        list(GET _vantrel_host_info 0 _vantrel_host_info)
        get_filename_component(_vantrel_host_cmake ${_vantrel_host_info} DIRECTORY)
        set(QT_HOST_PATH_CMAKE_DIR ${_vantrel_host_cmake} CACHE PATH "")
    endif()
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here run under Wine (scripts/windows/wine-run.sh: the SDK's
# DLLs on its path, a time limit, no debugger): ctest's tests and the build's
# own steps that run a tool just built.
get_filename_component(VANTREL_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run.sh ABSOLUTE)
if(VANTREL_WINDOWS_SDK)
    set(CMAKE_CROSSCOMPILING_EMULATOR env VANTREL_WINDOWS_SDK=${VANTREL_WINDOWS_SDK} ${VANTREL_WINE_RUN})
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTREL_WINE_RUN})
endif()
