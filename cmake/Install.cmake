# Installation in Debian's games layout, and a .deb through CPack.
#
#   <prefix>/games/jogo                          launcher, the only thing on PATH
#   <prefix>/lib/games/jogo/jogo                 the game itself
#   <prefix>/share/games/jogo/Arquivos/Imagens/  the ten pictures
#   <prefix>/share/applications/jogo.desktop
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/jogo.png
#   <prefix>/share/man/man6/jogo.6
#
# The game reads its pictures relative to the working directory, so it is
# never run straight from PATH: the launcher changes into the data folder
# first. Every folder below is relative to the prefix, and the launcher finds
# the others from its own location, so a prefix can be moved as a whole.

include(GNUInstallDirs)

set(JOGO_INSTALL_GAMESDIR "games" CACHE STRING
    "Launcher folder, relative to the prefix")
set(JOGO_INSTALL_GAMELIBDIR "lib/games/jogo" CACHE STRING
    "Folder of the game's executable, relative to the prefix")
set(JOGO_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATAROOTDIR}/games/jogo" CACHE STRING
    "Folder that holds Arquivos, relative to the prefix")
foreach(dir JOGO_INSTALL_GAMESDIR JOGO_INSTALL_GAMELIBDIR JOGO_INSTALL_GAMEDATADIR)
    if(IS_ABSOLUTE "${${dir}}")
        message(FATAL_ERROR "${dir} must be relative to the prefix, or a moved prefix breaks")
    endif()
endforeach()

# The launcher's view of the other folders; any root works for the relation.
file(RELATIVE_PATH JOGO_LAUNCHER_TO_DATA
     "/prefix/${JOGO_INSTALL_GAMESDIR}" "/prefix/${JOGO_INSTALL_GAMEDATADIR}")
file(RELATIVE_PATH JOGO_LAUNCHER_TO_GAME
     "/prefix/${JOGO_INSTALL_GAMESDIR}" "/prefix/${JOGO_INSTALL_GAMELIBDIR}/jogo")
configure_file(${PROJECT_SOURCE_DIR}/data/jogo-launcher.in
               ${PROJECT_BINARY_DIR}/install/jogo @ONLY)

install(TARGETS jogo RUNTIME DESTINATION ${JOGO_INSTALL_GAMELIBDIR})
install(PROGRAMS ${PROJECT_BINARY_DIR}/install/jogo DESTINATION ${JOGO_INSTALL_GAMESDIR})

set(JOGO_PICTURES mar Barreira1 Praia1 Tanque1 Aquatico1 Objeto1b Objeto2b
    Menuraiz Menucreditos Menusair)
list(TRANSFORM JOGO_PICTURES PREPEND ${PROJECT_SOURCE_DIR}/Arquivos/Imagens/)
list(TRANSFORM JOGO_PICTURES APPEND .bmp)
install(FILES ${JOGO_PICTURES} DESTINATION ${JOGO_INSTALL_GAMEDATADIR}/Arquivos/Imagens)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor
        FILES_MATCHING PATTERN "jogo.png")
install(FILES ${PROJECT_SOURCE_DIR}/data/jogo.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The desktop entry needs the launcher's absolute path, known only once the
# install prefix is (cmake --install --prefix may change it), so it is
# written at install time. Moving a prefix later breaks only this entry.
# The staging copy is keyed by destination so that parallel installs of one
# build tree do not overwrite each other's.
install(CODE "set(jogo_desktop_in \"${PROJECT_SOURCE_DIR}/data/jogo.desktop.in\")
    set(jogo_stage_root \"${PROJECT_BINARY_DIR}/install\")
    set(jogo_gamesdir \"${JOGO_INSTALL_GAMESDIR}\")
    set(jogo_applicationsdir \"${CMAKE_INSTALL_DATAROOTDIR}/applications\")")
install(CODE [[
    get_filename_component(jogo_launcher "${CMAKE_INSTALL_PREFIX}/${jogo_gamesdir}/jogo" ABSOLUTE)
    # Quoting of the Exec key of freedesktop.org desktop entries, then the
    # escapes of its string values.
    set(JOGO_DESKTOP_EXEC "${jogo_launcher}")
    if(JOGO_DESKTOP_EXEC MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" JOGO_DESKTOP_EXEC "${JOGO_DESKTOP_EXEC}")
        set(JOGO_DESKTOP_EXEC "\"${JOGO_DESKTOP_EXEC}\"")
        string(REPLACE "\\" "\\\\" JOGO_DESKTOP_EXEC "${JOGO_DESKTOP_EXEC}")
    endif()
    string(MD5 jogo_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    configure_file("${jogo_desktop_in}" "${jogo_stage_root}/desktop-${jogo_key}/jogo.desktop" @ONLY)
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${jogo_applicationsdir}"
         TYPE FILE FILES "${jogo_stage_root}/desktop-${jogo_key}/jogo.desktop")
]])

# A .deb with the same layout under /usr: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME jogo)
set(CPACK_PACKAGE_VENDOR "Seed 8e10995e maintainers")
set(CPACK_PACKAGE_CONTACT "Seed 8e10995e maintainers")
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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Seed 8e10995e maintainers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
find_program(JOGO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(JOGO_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "liballegro4.4")
endif()
# Debian wants manual pages compressed with gzip -9n; a plain install keeps
# the page as it is.
find_program(JOGO_GZIP gzip)
if(JOGO_GZIP AND CMAKE_VERSION VERSION_GREATER_EQUAL 3.19)
    file(WRITE ${PROJECT_BINARY_DIR}/install/compress-manual.cmake
        "execute_process(COMMAND \"${JOGO_GZIP}\" -9nf
             \"\${CPACK_TEMPORARY_DIRECTORY}\${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man6/jogo.6\"
             COMMAND_ERROR_IS_FATAL ANY)\n")
    set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/install/compress-manual.cmake)
endif()
include(CPack)
