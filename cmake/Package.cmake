# The .deb, made by CPack from the install rules of cmake/Install.cmake.

# Every time stamp in the package is the last commit's, so that each build of
# one commit gives the same bytes. Outside git (an unpacked archive), the
# newest of the sources' times stands in; a SOURCE_DATE_EPOCH already set wins.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(RUMO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    set(RUMO_SOURCE_DATE_EPOCH "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        # Only this source's own repository counts, not one it lies inside.
        execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --show-toplevel
                        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE status ERROR_QUIET)
        file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_real)
        if(status EQUAL 0 AND top STREQUAL source_real)
            execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                            OUTPUT_VARIABLE RUMO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                            ERROR_QUIET)
        endif()
    endif()
    if(NOT RUMO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        file(GLOB_RECURSE sources LIST_DIRECTORIES false
             ${PROJECT_SOURCE_DIR}/CMakeLists.txt ${PROJECT_SOURCE_DIR}/cmake/*
             ${PROJECT_SOURCE_DIR}/src/* ${PROJECT_SOURCE_DIR}/data/*
             ${PROJECT_SOURCE_DIR}/Arquivos/*)
        set(RUMO_SOURCE_DATE_EPOCH 0)
        foreach(file ${sources})
            file(TIMESTAMP "${file}" time "%s" UTC)
            if(time GREATER RUMO_SOURCE_DATE_EPOCH)
                set(RUMO_SOURCE_DATE_EPOCH ${time})
            endif()
        endforeach()
    endif()
endif()

# A .deb with the same layout under /usr: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME rumo-a-praia)
set(CPACK_PACKAGE_VENDOR "Rumo à Praia maintainers")
set(CPACK_PACKAGE_CONTACT "${RUMO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player speedboat game across sea and beach")
set(CPACK_PACKAGE_DESCRIPTION
    "Two people share one keyboard, each steering a speedboat across a level\n"
    "of three screens: a sea closed in by a reef, a beach with a patrolling\n"
    "tank and a beach with three fish. A screen changes only when both boats\n"
    "have crossed its exit line.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RUMO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# xmessage, the program that shows the game's message boxes, and gettext,
# through which the launcher speaks the player's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "x11-utils, gettext-base")
find_program(RUMO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(RUMO_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "liballegro4.4")
endif()

# cpack reads the time stamp from its environment.
file(WRITE ${PROJECT_BINARY_DIR}/install/cpack-options.cmake
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "    set(ENV{SOURCE_DATE_EPOCH} ${RUMO_SOURCE_DATE_EPOCH})\n"
     "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/install/cpack-options.cmake)

# Debian wants the manual page and the changelog compressed with gzip -9n;
# a plain install keeps them as they are.
find_program(RUMO_GZIP gzip)
if(RUMO_GZIP AND CMAKE_VERSION VERSION_GREATER_EQUAL 3.19)
    set(staged "\${CPACK_TEMPORARY_DIRECTORY}\${CPACK_PACKAGING_INSTALL_PREFIX}")
    set(docs "\"${staged}/${CMAKE_INSTALL_MANDIR}/man6/rumo-a-praia.6\"")
    foreach(lang ${RUMO_MAN_LANGUAGES})
        string(APPEND docs " \"${staged}/${CMAKE_INSTALL_MANDIR}/${lang}/man6/rumo-a-praia.6\"")
    endforeach()
    file(WRITE ${PROJECT_BINARY_DIR}/install/compress-docs.cmake
        "execute_process(COMMAND \"${RUMO_GZIP}\" -9nf ${docs}
             \"${staged}/${CMAKE_INSTALL_DATAROOTDIR}/doc/rumo-a-praia/changelog\"
             COMMAND_ERROR_IS_FATAL ANY)\n")
    set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/install/compress-docs.cmake)
endif()
# CPack counts a symbolic link as a copy of the file it points to: the seven
# English pictures, links to the Portuguese ones, would count twice in
# Installed-Size. Once the .deb is made, its field is counted again as
# dpkg-gencontrol counts it (a file or link by its own size rounded up to a
# KiB, a folder one KiB) and the package is put together again by dpkg-deb.
find_program(RUMO_DPKG_DEB dpkg-deb)
if(RUMO_DPKG_DEB AND CMAKE_VERSION VERSION_GREATER_EQUAL 3.19)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/install/installed-size.cmake @ONLY CONTENT [[
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    set(tree "${deb}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND "@RUMO_DPKG_DEB@" --raw-extract "${deb}" "${tree}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${tree}" "${tree}/*")
    set(kib 0)
    foreach(entry IN LISTS entries)
        if(entry MATCHES "^DEBIAN(/|$)")
            continue()
        elseif(IS_SYMLINK "${tree}/${entry}" OR IS_DIRECTORY "${tree}/${entry}")
            math(EXPR kib "${kib} + 1")
        else()
            file(SIZE "${tree}/${entry}" bytes)
            math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
        endif()
    endforeach()
    file(READ "${tree}/DEBIAN/control" control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
    file(WRITE "${tree}/DEBIAN/control" "${control}")
    execute_process(COMMAND "@RUMO_DPKG_DEB@" --root-owner-group -Zgzip --build "${tree}" "${deb}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
]])
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/install/installed-size.cmake)
endif()
include(CPack)
