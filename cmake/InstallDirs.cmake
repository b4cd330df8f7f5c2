# The install's folders in Debian's games layout (cmake/Install.cmake puts
# the files there), known before the support library is defined, since the
# game finds its catalogs from its own folder.
include(GNUInstallDirs)

set(RUMO_INSTALL_GAMESDIR "games" CACHE STRING
    "Launcher folder, relative to the prefix")
set(RUMO_INSTALL_GAMELIBDIR "lib/games/rumo-a-praia" CACHE STRING
    "Folder of the game's executable, relative to the prefix")
set(RUMO_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATAROOTDIR}/games/rumo-a-praia" CACHE STRING
    "Folder that holds Arquivos, relative to the prefix")
foreach(dir RUMO_INSTALL_GAMESDIR RUMO_INSTALL_GAMELIBDIR RUMO_INSTALL_GAMEDATADIR)
    if(IS_ABSOLUTE "${${dir}}")
        message(FATAL_ERROR "${dir} must be relative to the prefix, or a moved prefix breaks")
    endif()
endforeach()
