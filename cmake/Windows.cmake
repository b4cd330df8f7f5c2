# The Windows build (scripts/windows.sh): the library's static build from
# RUMO_ALLEGRO_PREFIX, and executables that import only Windows' own DLLs.
# Tests, catalogs and the install are the Linux build's; windows.sh makes
# the catalogs with the same tools and packs the zip.

set(RUMO_ALLEGRO_PREFIX "" CACHE PATH "Where scripts/windows.sh installed the library for Windows")
find_library(RUMO_ALLEGRO_LIBRARY alleg PATHS ${RUMO_ALLEGRO_PREFIX}/lib NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(rumo_allegro INTERFACE)
target_include_directories(rumo_allegro SYSTEM INTERFACE ${RUMO_ALLEGRO_PREFIX}/include)
target_compile_definitions(rumo_allegro INTERFACE ALLEGRO_STATICLINK)
target_link_libraries(rumo_allegro INTERFACE ${RUMO_ALLEGRO_LIBRARY}
    kernel32 user32 gdi32 comdlg32 ole32 dinput ddraw dxguid winmm dsound)

# Everything of GCC's and mingw's inside the .exe, so that it runs from a
# folder with nothing else beside it. Stripped by the linker, and with no link
# time in its header (strip would write one), so that one commit builds the
# same bytes.
add_link_options(-static -static-libgcc -static-libstdc++ -s LINKER:--no-insert-timestamp)

# Called once the game's target exists: the game is a console program, like
# the Linux command, so that --help answers and Ctrl+C ends it in a console;
# the launcher, which players double-click, is a window program that starts
# it with no console.
function(windows_executables)
    # The package's icons in one .ico, the first icon of both programs, which
    # Explorer shows; named so that the library's window class does not take
    # it (the window wears it with --desktop only, as on Linux).
    set(sizes 48 64 128 256)
    list(TRANSFORM sizes REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/data/icons/\\1x\\1/apps/rumo-a-praia.png" OUTPUT_VARIABLE pngs)
    set(ico ${PROJECT_BINARY_DIR}/generated/rumo-a-praia.ico)
    add_custom_command(OUTPUT ${ico}
        COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/cmake/make_ico.py ${ico} ${pngs}
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/make_ico.py ${pngs} VERBATIM)
    set(rc ${PROJECT_BINARY_DIR}/generated/icon.rc)
    file(WRITE ${rc} "rumo_icon ICON \"${ico}\"\n")
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
    target_sources(rumo-a-praia PRIVATE ${rc})

    target_link_options(rumo-a-praia PRIVATE -mconsole)
    add_executable(rumo-a-praia-launcher WIN32 src/support/windows/Launcher.cpp ${rc})
    target_game_warnings(rumo-a-praia-launcher)
    target_link_libraries(rumo-a-praia-launcher PRIVATE rumo_support)
    set_target_properties(rumo-a-praia-launcher PROPERTIES OUTPUT_NAME "Rumo a Praia")
endfunction()
