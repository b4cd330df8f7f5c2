# The support library's sources, the one list of them: read by its build
# (CMakeLists.txt here) and by the fuzzers' own clang build (tests/fuzz/clang).

# The picture checker, and the translations it says why through.
set(RUMO_CHECKER_SOURCES BmpCheck.cpp Translation.cpp)
# The Windows build's .mo reader, built on Linux too for its tests.
set(RUMO_CATALOG_SOURCES Catalog.cpp)
set(RUMO_SUPPORT_SOURCES ${RUMO_CHECKER_SOURCES} ${RUMO_CATALOG_SOURCES}
    FramePacer.cpp Gamepads.cpp Options.cpp WideRows.cpp WordWrap.cpp)
if(WIN32)
    list(APPEND RUMO_SUPPORT_SOURCES windows/BigStack.cpp windows/EndHandlers.cpp)
else()
    list(APPEND RUMO_SUPPORT_SOURCES BigStack.cpp EndHandlers.cpp KeyPlaces.cpp DesktopWindow.cpp)
endif()
foreach(list RUMO_CHECKER_SOURCES RUMO_CATALOG_SOURCES RUMO_SUPPORT_SOURCES)
    list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
