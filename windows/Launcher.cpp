// The file a Windows player double-clicks: starts the game beside it as the
// Linux doors do, at the player's pace with pads, a desktop's window and its
// close button (data/door-options; arguments given replace them), from the
// folder of the pictures in the player's language, with no console window,
// and ends with the game's status. The game's .exe run by itself is the game
// as designed: unpaced, Portuguese pictures.

#include "Translation.h"
#include "windows/System.h"

#include <filesystem>
#include <string>
#include <windows.h>

namespace {
const wchar_t* const kPlayersDoor = L"" RUMO_DOOR_OPTIONS;

// What follows the program's own name on the command line, as it was typed.
std::wstring arguments() {
    const wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

std::wstring widen(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), n);
    return out.c_str();
}

int say(const std::string& text) {
    MessageBoxW(nullptr, widen(text).c_str(), L"Rumo \u00e0 Praia", MB_OK | MB_ICONERROR);
    return 1;
}
} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    start_translations();
    const std::filesystem::path here = executable_folder();
    std::filesystem::path data = here;
    // Portuguese pictures for Portuguese, English ones for every other
    // language; the Portuguese ones should the English folder be gone.
    std::error_code ec;
    if (windows_ui_language().rfind("pt", 0) != 0 &&
        std::filesystem::is_directory(here / "en" / "Arquivos", ec))
        data = here / "en";
    if (!std::filesystem::is_directory(data / "Arquivos", ec))
        return say(std::string(_("cannot enter the game's data folder")) + " " + data.u8string());

    const std::filesystem::path game = here / "rumo-a-praia.exe";
    std::wstring given = arguments();
    std::wstring line = L"\"" + game.wstring() + L"\" " + (given.empty() ? kPlayersDoor : given);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // Only the foreground process may hand the foreground on: the game's
    // window must be the active one, or DirectInput hears no key.
    AllowSetForegroundWindow(ASFW_ANY);
    if (!CreateProcessW(game.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, data.c_str(), &startup, &process))
        // TRANSLATORS: %s is the path of the game's .exe file, beside the launcher.
        return say(format_text(_("cannot start the game %s; unpack the whole zip file again"),
                               game.u8string().c_str()));
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
