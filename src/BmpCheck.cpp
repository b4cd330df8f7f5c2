/*
 * Checks only that a picture file opens for reading; an empty result means it does.
 */
#include "BmpCheck.h"

#include <cstdio>

std::string bmp_file_problem(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return "missing";
    std::fclose(f);
    return "";
}
