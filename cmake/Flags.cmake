# Compiler and linker flags for every target: the sanitizers when asked for,
# Debian's hardening, and build folders mapped out of the objects, so that
# two checkouts of one commit in different folders build the same bytes.

include(CheckCXXCompilerFlag)

option(RUMO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(RUMO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

option(RUMO_HARDEN "Build with the hardening flags Debian uses for its packages" ON)
if(RUMO_HARDEN AND NOT RUMO_SANITIZE)
    foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "RUMO_CXX_HAS${flag}" known)
        check_cxx_compiler_flag(${flag} ${known})
        if(${known})
            add_compile_options(${flag})
        endif()
    endforeach()
    # The fortified libc calls exist only in optimised code; unoptimised,
    # glibc warns about the macro in every file.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# The source folder becomes "." and the build folder "build". GCC and clang
# use the last map that matches, and one folder often lies inside the other,
# so the longer path goes last.
check_cxx_compiler_flag(-ffile-prefix-map=/a=b RUMO_CXX_HAS_FILE_PREFIX_MAP)
if(RUMO_CXX_HAS_FILE_PREFIX_MAP)
    set(prefix_maps "${PROJECT_SOURCE_DIR}=." "${PROJECT_BINARY_DIR}=build")
    string(LENGTH "${PROJECT_SOURCE_DIR}" source_length)
    string(LENGTH "${PROJECT_BINARY_DIR}" binary_length)
    if(source_length GREATER binary_length)
        list(REVERSE prefix_maps)
    endif()
    foreach(map ${prefix_maps})
        add_compile_options(-ffile-prefix-map=${map})
    endforeach()
endif()
