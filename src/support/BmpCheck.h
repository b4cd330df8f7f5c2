#pragma once

#include <string>

// Checks a BMP file's headers and data against its length before the
// library's reader sees it: that reader trusts the file and can corrupt
// memory on a malformed one. Returns an empty string for a file that is safe
// to load, otherwise a short reason in the player's language; in English:
// "missing", "not a file", "unreadable", "empty file" or
// "not a readable BMP: <what is wrong>".
std::string bmp_file_problem(const char* path);

// The same check; for a file that is safe to load, also the size in pixels
// that its header gives, which is the size the library loads.
std::string bmp_file_problem(const char* path, long& width, long& height);
