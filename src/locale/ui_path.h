// Where a UI image is read from: the selected skin's copy (in the game mode), the
// language folder's copy, or the plain "UI\" folder.
#pragma once

#include <functional>
#include <string>

// The UI folder that UI image paths begin with ("유저인터페이스\" in code page 949).
inline constexpr char kUIFolder[] = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\";
inline constexpr std::size_t kUIFolderLength = sizeof(kUIFolder) - 1;

// The path to read for a UI image. The result lives until the next call.
const char* ResolveUIPath(const char* path);

// What the resolver asks of the mode manager and the skin manager.
struct UIPathServices {
    std::function<bool()> isGameMode;         // a game mode is running
    std::function<bool()> hasSelectedSkin;    // at least one skin listed and one selected
    std::function<std::string()> skinFolder;  // the selected skin's folder, ending in "\"
    std::function<void()> unpackSelectedSkin; // unpacks a zipped skin once
};
void SetUIPathServices(UIPathServices services);
