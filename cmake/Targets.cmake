# Build functions shared by every target of the tree.

# The warning set of every C++ target: the game, its tests, its tools and the
# benchmarks. The test passes and the Windows build turn RUMO_WERROR on, so
# that a warning fails them instead of waiting in a log.
option(RUMO_WERROR "Make every warning of the game's own targets an error" OFF)
function(target_game_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion
        $<$<BOOL:${RUMO_WERROR}>:-Werror>)
endfunction()

# The game's library calls that need a display, input or time. Wrapped at
# link time (GNU ld --wrap), they let the real game code run headless: the
# library starts as SYSTEM_NONE and `screen` is a memory bitmap.
set(RUMO_SEAM_CALLS
    _install_allegro_version_check set_gfx_mode install_timer install_keyboard install_mouse
    show_mouse clear_keybuf rest allegro_message blit)
# The bitmap calls a harness also wraps, to record what the game draws, loads
# and releases, and the game's pacer, pace_frame() by its C++ name, to record
# which presents it holds. A symbol wrapped with no __wrap_ definition fails
# to link as soon as the game calls it, so a target wraps these only if it
# defines them.
set(RUMO_RECORDED_CALLS create_bitmap load_bitmap destroy_bitmap masked_stretch_blit clear_bitmap
    _Z10pace_framev)

# target_game_seams(<target> <PRIVATE|PUBLIC|INTERFACE> [RECORDED])
# Wraps the seam calls for <target>, with RECORDED the recorded ones too; the
# target (or, for INTERFACE, whoever links it) defines a __wrap_ for each.
function(target_game_seams target scope)
    cmake_parse_arguments(PARSE_ARGV 2 SEAM "RECORDED" "" "")
    set(calls ${RUMO_SEAM_CALLS})
    if(SEAM_RECORDED)
        list(APPEND calls ${RUMO_RECORDED_CALLS})
    endif()
    list(TRANSFORM calls PREPEND "--wrap=")
    list(JOIN calls "," wraps)
    target_link_options(${target} ${scope} "LINKER:${wraps}")
endfunction()
