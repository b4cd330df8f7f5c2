# The translations, built from po/ at build time:
#
#   po/<lang>.po      the game's messages, the desktop entry's and the
#                     AppStream metadata's texts (template po/rumo-a-praia.pot)
#   po/man/<lang>.po  the manual page's paragraphs (template po/man/rumo-a-praia.6.pot)
#
# into the build tree:
#
#   locale/<ll>/LC_MESSAGES/rumo-a-praia.mo     the compiled catalogs, English too
#   po/rumo-a-praia.desktop.in                  the desktop entry with every language
#   po/org.example.rumo_a_praia.metainfo.xml    the AppStream metadata with every language
#   po/man/<lang>/rumo-a-praia.6                the manual page in each language
#
# A language of po/LINGUAS written with its country (pt_BR) also serves its
# bare language (pt), so that every Portuguese locale finds it, unless that
# language has a catalog of its own. scripts/catalogs.sh update brings the
# catalogs in step with the sources.

find_program(RUMO_MSGFMT msgfmt REQUIRED)

set(po ${PROJECT_SOURCE_DIR}/po)
set(merge ${PROJECT_BINARY_DIR}/po)
file(STRINGS ${po}/LINGUAS RUMO_LANGUAGES REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${po}/LINGUAS)
string(REGEX REPLACE "[ \t]+" ";" RUMO_LANGUAGES "${RUMO_LANGUAGES}")

# Locale names each served by the catalog of a language of po/LINGUAS.
set(RUMO_LOCALES "")
foreach(lang ${RUMO_LANGUAGES})
    set(RUMO_LOCALE_SOURCE_${lang} ${lang})
    list(APPEND RUMO_LOCALES ${lang})
endforeach()
foreach(lang ${RUMO_LANGUAGES})
    string(REGEX REPLACE "_.*" "" bare "${lang}")
    if(NOT bare IN_LIST RUMO_LOCALES)
        set(RUMO_LOCALE_SOURCE_${bare} ${lang})
        list(APPEND RUMO_LOCALES ${bare})
    endif()
endforeach()

set(catalogs "")
set(copies "")
foreach(locale ${RUMO_LOCALES})
    set(source ${po}/${RUMO_LOCALE_SOURCE_${locale}}.po)
    set(mo ${PROJECT_BINARY_DIR}/locale/${locale}/LC_MESSAGES/rumo-a-praia.mo)
    # --check: a translation whose format directives differ from its
    # message's would make printf read the wrong arguments.
    add_custom_command(OUTPUT ${mo}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/locale/${locale}/LC_MESSAGES
        COMMAND ${RUMO_MSGFMT} --check -o ${mo} ${source}
        DEPENDS ${source} VERBATIM)
    list(APPEND catalogs ${mo})
    # msgfmt --desktop and --xml take every language of one folder.
    add_custom_command(OUTPUT ${merge}/${locale}.po
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${merge}/${locale}.po
        DEPENDS ${source} VERBATIM)
    list(APPEND copies ${merge}/${locale}.po)
endforeach()
# English too, its texts as they are: with no English catalog gettext would
# pass over "en" in LANGUAGE=en:pt_BR and answer in Portuguese. Made from
# the template, so it holds every message; its header is the template's.
find_program(RUMO_MSGEN msgen REQUIRED)
set(english_po ${merge}/en/rumo-a-praia.po)
set(english_mo ${PROJECT_BINARY_DIR}/locale/en/LC_MESSAGES/rumo-a-praia.mo)
add_custom_command(OUTPUT ${english_mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${merge}/en ${PROJECT_BINARY_DIR}/locale/en/LC_MESSAGES
    COMMAND ${RUMO_MSGEN} -o ${english_po} ${po}/rumo-a-praia.pot
    COMMAND ${RUMO_MSGFMT} --check-format --check-domain -o ${english_mo} ${english_po}
    DEPENDS ${po}/rumo-a-praia.pot VERBATIM)
list(APPEND catalogs ${english_mo})
set(RUMO_MESSAGE_LOCALES en ${RUMO_LOCALES})

# The game run from the build tree reads these catalogs, so they come with it.
add_custom_target(catalogs DEPENDS ${catalogs})
add_dependencies(rumo-a-praia catalogs)
# The Windows zip takes the catalogs alone, from the build tree, these and
# no folder an older po/LINGUAS left there.
list(JOIN RUMO_MESSAGE_LOCALES " " message_locales)
file(CONFIGURE OUTPUT ${merge}/message-locales CONTENT "${message_locales}\n")
if(WIN32)
    return()
endif()

list(JOIN RUMO_LOCALES " " linguas)
file(CONFIGURE OUTPUT ${merge}/LINGUAS CONTENT "${linguas}\n")

set(RUMO_DESKTOP_TEMPLATE ${merge}/rumo-a-praia.desktop.in)
add_custom_command(OUTPUT ${RUMO_DESKTOP_TEMPLATE}
    COMMAND ${RUMO_MSGFMT} --desktop --template=${PROJECT_SOURCE_DIR}/data/rumo-a-praia.desktop.in
            -d ${merge} -o ${RUMO_DESKTOP_TEMPLATE}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/rumo-a-praia.desktop.in ${copies} ${merge}/LINGUAS VERBATIM)

set(RUMO_METAINFO ${merge}/org.example.rumo_a_praia.metainfo.xml)
add_custom_command(OUTPUT ${RUMO_METAINFO}
    COMMAND ${RUMO_MSGFMT} --xml
            --template=${PROJECT_SOURCE_DIR}/data/org.example.rumo_a_praia.metainfo.xml
            -d ${merge} -o ${RUMO_METAINFO}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/org.example.rumo_a_praia.metainfo.xml ${copies}
            ${merge}/LINGUAS VERBATIM)

# A manual page goes under its bare language (share/man/pt), where man looks
# for every Portuguese locale. po4a hands its catalogs' paths to msgfmt
# unquoted, and the unified po4a makes them absolute: po4a-translate, run in
# the source folder with relative paths, stands a space in a folder's name.
find_program(RUMO_PO4A_TRANSLATE po4a-translate REQUIRED)
set(pages "")
set(RUMO_MAN_LANGUAGES "")
foreach(lang ${RUMO_LANGUAGES})
    string(REGEX REPLACE "_.*" "" bare "${lang}")
    if(DEFINED RUMO_MAN_PAGE_${bare})
        message(FATAL_ERROR "two manual pages for language ${bare}: give one its own folder")
    endif()
    set(page ${merge}/man/${lang}/rumo-a-praia.6)
    add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${merge}/man/${lang}
        COMMAND ${RUMO_PO4A_TRANSLATE} --no-deprecation -f man -M UTF-8 -L UTF-8 -k 0
                -m data/rumo-a-praia.6 -p po/man/${lang}.po -l ${page}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        DEPENDS ${PROJECT_SOURCE_DIR}/data/rumo-a-praia.6 ${po}/man/${lang}.po VERBATIM)
    set(RUMO_MAN_PAGE_${bare} ${page})
    list(APPEND RUMO_MAN_LANGUAGES ${bare})
    list(APPEND pages ${page})
endforeach()

add_custom_target(translations ALL
    DEPENDS ${RUMO_DESKTOP_TEMPLATE} ${RUMO_METAINFO} ${pages})
