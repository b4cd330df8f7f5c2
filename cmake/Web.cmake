# The web build (scripts/web.sh): the library's web platform from
# RUMO_ALLEGRO_PREFIX, and the game as a page's program, with its pictures
# and catalogs preloaded from RUMO_WEB_DATA (the folder web.sh stages).
# Tests, catalogs and the install are the Linux build's.

set(RUMO_ALLEGRO_PREFIX "" CACHE PATH "Where scripts/web.sh installed the library for the web")
set(RUMO_WEB_DATA "" CACHE PATH "The pictures and catalogs the page preloads, as /game")
option(RUMO_WEB_LZ4 "Pack the page's data with LZ4, for hosts that compress nothing" OFF)
find_library(RUMO_ALLEGRO_LIBRARY alleg PATHS ${RUMO_ALLEGRO_PREFIX}/lib NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(rumo_allegro INTERFACE)
target_include_directories(rumo_allegro SYSTEM INTERFACE ${RUMO_ALLEGRO_PREFIX}/include)
target_link_libraries(rumo_allegro INTERFACE ${RUMO_ALLEGRO_LIBRARY})

# Each screen calls the next from inside itself and the loops never return
# to the browser: ASYNCIFY turns each sleep into a return to the page and
# back. Its indirect calls must stay instrumented (the library's drivers are
# all pointers). The 8 MiB stack holds thousands of nested screens.
function(web_executable)
    target_link_options(rumo-a-praia PRIVATE
        -sASYNCIFY -sASYNCIFY_STACK_SIZE=1048576 -sTOTAL_STACK=8388608
        "-sASYNCIFY_IMPORTS=['page_turn']"
        -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME -sENVIRONMENT=web -Wl,--wrap=exit
        "-sEXPORTED_RUNTIME_METHODS=['FS','ENV']"
        --preload-file ${RUMO_WEB_DATA}@/game $<$<BOOL:${RUMO_WEB_LZ4}>:-sLZ4=1>)
    set_property(TARGET rumo-a-praia APPEND PROPERTY LINK_DEPENDS ${RUMO_WEB_DATA}/stamp)
endfunction()
