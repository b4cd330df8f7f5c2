#pragma once

#include <filesystem>
#include <string>

// What the game and its launcher ask of Windows alone.

// The user interface's language as Windows names it ("pt-BR"), or "".
std::string windows_ui_language();

// The folder of the running .exe, for what lies beside it.
std::filesystem::path executable_folder();
