# The Windows build (scripts/windows.sh): the library's static build from
# RUMO_ALLEGRO_PREFIX, and executables that import only Windows' own DLLs.
# The launcher and the icon are windows/'s; the catalogs come from the same
# rule as Linux's (cmake/Translations.cmake). Tests and the install are the
# Linux build's; windows.sh packs the zip.

set(RUMO_ALLEGRO_PREFIX "" CACHE PATH "Where scripts/windows.sh installed the library for Windows")
find_library(RUMO_ALLEGRO_LIBRARY alleg PATHS ${RUMO_ALLEGRO_PREFIX}/lib NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(rumo_allegro INTERFACE)
target_include_directories(rumo_allegro SYSTEM INTERFACE ${RUMO_ALLEGRO_PREFIX}/include)
target_compile_definitions(rumo_allegro INTERFACE ALLEGRO_STATICLINK)
target_link_libraries(rumo_allegro INTERFACE ${RUMO_ALLEGRO_LIBRARY}
    kernel32 user32 gdi32 comdlg32 ole32 dinput ddraw dxguid winmm dsound)

# SDL's game controller layer, from its static build in RUMO_SDL2_PREFIX,
# and the Windows libraries its pads' drivers call.
set(RUMO_SDL2_PREFIX "" CACHE PATH "Where scripts/windows.sh installed SDL for Windows")
find_library(RUMO_SDL2_LIBRARY SDL2 PATHS ${RUMO_SDL2_PREFIX}/lib NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(rumo_sdl2 INTERFACE)
target_include_directories(rumo_sdl2 SYSTEM INTERFACE ${RUMO_SDL2_PREFIX}/include/SDL2)
target_link_libraries(rumo_sdl2 INTERFACE ${RUMO_SDL2_LIBRARY}
    setupapi imm32 version winmm ole32 oleaut32 user32 gdi32 advapi32 shell32 uuid dinput8)
# The game has its own main.
target_compile_definitions(rumo_sdl2 INTERFACE SDL_MAIN_HANDLED)

# Everything of GCC's and mingw's inside the .exe, so that it runs from a
# folder with nothing else beside it. Stripped by the linker, and with no link
# time in its header (strip would write one), so that one commit builds the
# same bytes.
add_link_options(-static -static-libgcc -static-libstdc++ -s LINKER:--no-insert-timestamp)
