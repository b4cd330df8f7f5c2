# The support library's sources, the one list of them: read by its build
# (CMakeLists.txt here) and by the fuzzers' own clang build (tests/fuzz/clang).
# What a platform does its own way is a file of the same name in its folder,
# linux/ (X11 and POSIX), windows/ or web/ (a page, through emscripten),
# behind a header of the portable code.
if(WIN32)
    set(RUMO_PLATFORM windows)
elseif(EMSCRIPTEN)
    set(RUMO_PLATFORM web)
else()
    set(RUMO_PLATFORM linux)
endif()

# The picture checker, and the translations it says why through.
set(RUMO_CHECKER_SOURCES BmpCheck.cpp Translation.cpp ${RUMO_PLATFORM}/Translation.cpp)
# The Windows build's .mo reader, built on Linux too for its tests.
set(RUMO_CATALOG_SOURCES Catalog.cpp)
set(RUMO_SUPPORT_SOURCES ${RUMO_CHECKER_SOURCES} ${RUMO_CATALOG_SOURCES}
    FrameFit.cpp FramePacer.cpp Gamepads.cpp Options.cpp WideRows.cpp WordWrap.cpp)
foreach(file BigStack Clock DesktopWindow EndHandlers FocusKeys KeyPlaces ScreenSegment ScreenView)
    list(APPEND RUMO_SUPPORT_SOURCES ${RUMO_PLATFORM}/${file}.cpp)
endforeach()
if(WIN32)
    # The Windows helpers the launcher shares.
    list(APPEND RUMO_SUPPORT_SOURCES windows/System.cpp)
elseif(EMSCRIPTEN)
    # The page's exit and its turns.
    list(APPEND RUMO_SUPPORT_SOURCES web/Exit.cpp web/PageYield.cpp)
endif()
# The pads: SDL's game controller layer on a thread, the same on Linux and
# Windows; in the page the library's web driver, read at each frame's end.
if(EMSCRIPTEN)
    list(APPEND RUMO_SUPPORT_SOURCES web/Pads.cpp)
else()
    list(APPEND RUMO_SUPPORT_SOURCES SdlPads.cpp)
endif()
foreach(list RUMO_CHECKER_SOURCES RUMO_CATALOG_SOURCES RUMO_SUPPORT_SOURCES)
    list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
