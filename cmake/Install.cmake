# Installation in Debian's games layout (cmake/Package.cmake makes the .deb of it).
#
#   <prefix>/games/rumo-a-praia                  launcher, the only thing on PATH
#   <prefix>/lib/games/rumo-a-praia/rumo-a-praia the game itself
#   <prefix>/share/games/rumo-a-praia/Arquivos/Imagens/  the ten pictures
#   <prefix>/share/games/rumo-a-praia/en/Arquivos/Imagens/  the same in English
#   <prefix>/share/applications/rumo-a-praia.desktop
#   <prefix>/share/metainfo/org.example.rumo_a_praia.metainfo.xml
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/rumo-a-praia.png
#   <prefix>/share/man/man6/rumo-a-praia.6
#   <prefix>/share/man/<ll>/man6/rumo-a-praia.6   the manual page in each other language
#   <prefix>/share/locale/<ll>/LC_MESSAGES/rumo-a-praia.mo  the game's messages, English too
#   <prefix>/share/doc/rumo-a-praia/copyright, changelog
#
# The game reads its pictures relative to the working directory, so it is
# never run straight from PATH: the launcher changes into the data folder
# first. Every folder below is relative to the prefix, and the launcher finds
# the others from its own location, so a prefix can be moved as a whole.

# The folders themselves are in cmake/InstallDirs.cmake.

# The launcher's view of the other folders; any root works for the relation.
file(RELATIVE_PATH RUMO_LAUNCHER_TO_DATA
     "/prefix/${RUMO_INSTALL_GAMESDIR}" "/prefix/${RUMO_INSTALL_GAMEDATADIR}")
file(RELATIVE_PATH RUMO_LAUNCHER_TO_GAME
     "/prefix/${RUMO_INSTALL_GAMESDIR}" "/prefix/${RUMO_INSTALL_GAMELIBDIR}/rumo-a-praia")
file(RELATIVE_PATH RUMO_LAUNCHER_TO_LOCALE
     "/prefix/${RUMO_INSTALL_GAMESDIR}" "/prefix/${CMAKE_INSTALL_LOCALEDIR}")
configure_file(${PROJECT_SOURCE_DIR}/data/rumo-a-praia-launcher.in
               ${PROJECT_BINARY_DIR}/install/rumo-a-praia @ONLY)

install(TARGETS rumo-a-praia RUNTIME DESTINATION ${RUMO_INSTALL_GAMELIBDIR})
install(PROGRAMS ${PROJECT_BINARY_DIR}/install/rumo-a-praia DESTINATION ${RUMO_INSTALL_GAMESDIR})

set(RUMO_PICTURES mar Barreira1 Praia1 Tanque1 Aquatico1 Objeto1b Objeto2b
    Menuraiz Menucreditos Menusair)
list(TRANSFORM RUMO_PICTURES PREPEND ${PROJECT_SOURCE_DIR}/Arquivos/Imagens/)
list(TRANSFORM RUMO_PICTURES APPEND .bmp)
install(FILES ${RUMO_PICTURES} DESTINATION ${RUMO_INSTALL_GAMEDATADIR}/Arquivos/Imagens)

# A second data folder, en/, for players of any language but Portuguese:
# the three menus drawn with English words, and relative links to the seven
# pictures without words, so that those exist once. The launcher picks the
# folder.
set(RUMO_ENGLISH_PICTURES Menuraiz Menucreditos Menusair)
set(english_links ${PROJECT_BINARY_DIR}/install/english-links)
file(REMOVE_RECURSE ${english_links})
file(MAKE_DIRECTORY ${english_links})
set(english_files "")
foreach(picture ${RUMO_PICTURES})
    get_filename_component(name ${picture} NAME_WE)
    if(name IN_LIST RUMO_ENGLISH_PICTURES)
        list(APPEND english_files ${PROJECT_SOURCE_DIR}/data/en/Arquivos/Imagens/${name}.bmp)
    else()
        file(CREATE_LINK ../../../Arquivos/Imagens/${name}.bmp ${english_links}/${name}.bmp SYMBOLIC)
        list(APPEND english_files ${english_links}/${name}.bmp)
    endif()
endforeach()
install(FILES ${english_files} DESTINATION ${RUMO_INSTALL_GAMEDATADIR}/en/Arquivos/Imagens)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor
        FILES_MATCHING PATTERN "rumo-a-praia.png")
install(FILES ${PROJECT_SOURCE_DIR}/data/rumo-a-praia.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(lang ${RUMO_MAN_LANGUAGES})
    install(FILES ${RUMO_MAN_PAGE_${lang}} DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man6)
endforeach()
foreach(locale ${RUMO_MESSAGE_LOCALES})
    install(FILES ${PROJECT_BINARY_DIR}/locale/${locale}/LC_MESSAGES/rumo-a-praia.mo
            DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${locale}/LC_MESSAGES)
endforeach()

# The desktop entry needs the launcher's absolute path, known only once the
# install prefix is (cmake --install --prefix may change it), so it is
# written at install time. Moving a prefix later breaks only this entry.
# The staging copy is keyed by destination so that parallel installs of one
# build tree do not overwrite each other's.
install(CODE "set(rumo_desktop_in \"${RUMO_DESKTOP_TEMPLATE}\")
    set(RUMO_DOOR_OPTIONS \"${RUMO_DOOR_OPTIONS}\")
    set(rumo_stage_root \"${PROJECT_BINARY_DIR}/install\")
    set(rumo_gamesdir \"${RUMO_INSTALL_GAMESDIR}\")
    set(rumo_applicationsdir \"${CMAKE_INSTALL_DATAROOTDIR}/applications\")")
install(CODE [[
    get_filename_component(rumo_launcher "${CMAKE_INSTALL_PREFIX}/${rumo_gamesdir}/rumo-a-praia" ABSOLUTE)
    # Quoting of the Exec key of freedesktop.org desktop entries, then the
    # escapes of its string values.
    set(RUMO_DESKTOP_EXEC "${rumo_launcher}")
    if(RUMO_DESKTOP_EXEC MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" RUMO_DESKTOP_EXEC "${RUMO_DESKTOP_EXEC}")
        set(RUMO_DESKTOP_EXEC "\"${RUMO_DESKTOP_EXEC}\"")
        string(REPLACE "\\" "\\\\" RUMO_DESKTOP_EXEC "${RUMO_DESKTOP_EXEC}")
    endif()
    string(MD5 rumo_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    configure_file("${rumo_desktop_in}" "${rumo_stage_root}/desktop-${rumo_key}/rumo-a-praia.desktop" @ONLY)
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${rumo_applicationsdir}"
         TYPE FILE FILES "${rumo_stage_root}/desktop-${rumo_key}/rumo-a-praia.desktop")
]])

# The software centres' entry; its id is in reverse-DNS form under a domain
# reserved for examples, since the team owns none yet.
set(RUMO_APPSTREAM_ID org.example.rumo_a_praia)
install(FILES ${RUMO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

set(RUMO_MAINTAINER "Rumo à Praia maintainers <maintainers@rumo-a-praia.invalid>" CACHE STRING
    "The package's maintainer, as \"name <address>\"")
if(NOT RUMO_MAINTAINER MATCHES "^[^<>]*[^<> ] <[^<>@ ]+@[^<>@ ]+>$")
    message(FATAL_ERROR "RUMO_MAINTAINER must read \"name <address>\", not \"${RUMO_MAINTAINER}\"")
endif()

# The copyright file in Debian's machine-readable form and the changelog.
# A new version needs its own changelog entry and AppStream release.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog.in top LIMIT_COUNT 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/data/${RUMO_APPSTREAM_ID}.metainfo.xml release
     REGEX "<release version=\"${PROJECT_VERSION}\"")
if(NOT top MATCHES "^rumo-a-praia \\(${PROJECT_VERSION}\\) " OR NOT release)
    message(FATAL_ERROR "data/changelog.in and the metainfo's releases lack version ${PROJECT_VERSION}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/data/copyright.in ${PROJECT_BINARY_DIR}/install/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${PROJECT_BINARY_DIR}/install/changelog @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/install/copyright ${PROJECT_BINARY_DIR}/install/changelog
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/rumo-a-praia)
