/*
 * Asks Windows two independent things, the interface language and the running .exe's path, and
 * keeps no state between calls.
 */
#include "System.h"

#include <vector>
#include <windows.h>

std::string windows_ui_language() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID id = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(id, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return "";
    std::string out;
    for (const wchar_t* c = name; *c; ++c)
        out += static_cast<char>(*c < 128 ? *c : '?');
    return out;
}

std::filesystem::path executable_folder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return ".";
        // A path cut short returns the buffer's full size, so only a smaller count proves it
        // whole.
        if (n < path.size()) break;
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path.data()).parent_path();
}
