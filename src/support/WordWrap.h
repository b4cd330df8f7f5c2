#pragma once

#include <cstddef>
#include <string>

// Appends `text` to `out` in lines of at most `width` characters (UTF-8
// sequences count once), each ending in '\n': words move whole to the next
// line, and a word longer than a line is cut, after its last '/' in reach
// when it has one, so that a path breaks between its folders.
void wrap_words(const std::string& text, std::size_t width, std::string& out);
