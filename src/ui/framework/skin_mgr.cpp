/*
 * Builds parallel lists of skins from the skin folder, tracks the selected index, unpacks an
 * archive skin into a temporary folder and serves colours from a cached bitmap. LoadSkinList comes
 * first: it fills the lists and records the start folder that unpacking and clean-up use. A stored
 * name has to be set before that call to decide the selection. SetCurrentSkin drops the bitmaps
 * and chips read through the old skin, while unpacking is a separate call.
 */
#include "ui/framework/skin_mgr.h"

#include <cstring>
#include <utility>

#include "app/mode_mgr.h"
#include "foundation/folder_utils.h"
#include "foundation/lua_host_functions.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/char_step.h"
#include "platform/win32/win_file.h"
#include "platform/zip/zip_archive.h"

const char* const kDefaultSkinName = "<Basic Skin>";

CSkinMgr g_skinMgr;

namespace {

constexpr int kNoSkinMsg = 3090;
constexpr const char kSkinSearch[] = ".\\skin\\*.*";
constexpr const char kFolderSkinPath[] = "..\\..\\skin\\";
constexpr const char kArchiveSkinPath[] = "..\\..\\_tmpskin_\\";
constexpr const char kTempFolder[] = "\\_tmpskin_";
constexpr const char kChipBitmap[] = "colorchip.bmp";
constexpr std::size_t kZipExtensionBytes = 4;

bool IsDotName(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The text from the file name's last "." (characters stepped in the service code page),
// lower-cased; empty without a ".".
std::string LowerExtension(const char* name) {
    const char* dot = nullptr;
    for (const char* c = name; *c != '\0';) {
        if (*c == '.') {
            dot = c;
        }
        const char* next = CharNextExA(0, c, 0);
        // Advance by at least one byte even when the step returns the same position, so the loop
        // always reaches the terminator.
        c = next > c ? next : c + 1;
    }
    // The dot stays in the result: "Blue.v2.ZIP" gives ".zip".
    std::string extension = dot != nullptr ? dot : "";
    for (char& ch : extension) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return extension;
}

// The folder part of a game path ("" for a bare name).
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ToGameSeparators(std::string name) {
    for (char& ch : name) {
        if (ch == '/') {
            ch = '\\';
        }
    }
    // Folder entries in an archive end in a separator; "icons/" becomes "icons" here.
    while (!name.empty() && name.back() == '\\') {
        name.pop_back();
    }
    return name;
}

} // namespace

// The name starts empty: the options set it once they are read.
CSkinMgr::CSkinMgr() = default;

CSkinMgr::~CSkinMgr() {
    if (m_unpackedAny) {
        DeleteTempSkins();
    }
}

std::string CSkinMgr::StartFolder() const { return m_startFolder.empty() ? std::string(".") : m_startFolder; }

void CSkinMgr::AddSkin(const std::string& name, const std::string& path, const std::string& file, bool archive) {
    // The five lists grow together, so one index names the same skin in all of them.
    m_names.push_back(name);
    m_paths.push_back(path);
    m_files.push_back(file);
    m_isArchive.push_back(archive ? 1 : 0);
    m_unpacked.push_back(0);
    // A folder "Blue" and an archive "Blue.zip" both get the name "Blue"; each match overwrites
    // the one before.
    if (name == m_skinName) {
        m_current = static_cast<int>(m_names.size()) - 1;
    }
}

void CSkinMgr::LoadSkinList() {
    m_names.clear();
    m_paths.clear();
    m_files.clear();
    m_isArchive.clear();
    m_unpacked.clear();
    m_current = -1;
    // Chips are keyed by list index, and a new scan can give an index to another skin, so they go
    // with the lists.
    m_chips.clear();
    char folder[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryA(sizeof(folder), folder);
    // A length of the buffer size or more means the path did not fit; the folder is then left
    // empty and StartFolder falls back to ".".
    m_startFolder = length > 0 && length < sizeof(folder) ? folder : "";
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA(kSkinSearch, &found);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const char* name = found.cFileName;
        if (IsDotName(name)) {
            // In a do-while loop this jumps to the condition, so the search still advances.
            continue;
        }
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            AddSkin(name, std::string(kFolderSkinPath) + name + "\\", name, false);
        } else if (LowerExtension(name) == ".zip") {
            // The match above ignores case, so cutting four bytes turns "Blue.ZIP" into "Blue";
            // the full file name is kept for opening the archive.
            const std::string skin(name, std::strlen(name) - kZipExtensionBytes);
            AddSkin(skin, kArchiveSkinPath + skin + "\\", name, true);
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

std::string CSkinMgr::GetSkinName() const { return InRange(m_current) ? m_names[m_current] : MsgStr(kNoSkinMsg); }

std::string CSkinMgr::GetSkinNameAt(int index) const { return InRange(index) ? m_names[index] : kDefaultSkinName; }

std::string CSkinMgr::GetSkinPathAt(int index) const { return InRange(index) ? m_paths[index] : kDefaultSkinName; }

// The index is stored without a range check, because the getters check it themselves; -1 goes back
// to no skin.
void CSkinMgr::SetCurrentSkin(int index) {
    if (index == m_current) {
        return;
    }
    m_current = index;
    CResMgr::GetInstance().UnloadType("bmp");
    // The chips are read again through the new skin, as the bitmaps are.
    ForgetColorChips();
}

void CSkinMgr::UnpackCurrentSkin() {
    if (!InRange(m_current) || m_isArchive[m_current] == 0 || m_unpacked[m_current] != 0) {
        return;
    }
    const std::string temp = StartFolder() + kTempFolder;
    const std::string target = temp + "\\" + m_names[m_current];
    // A folder that already exists is used as it stands. m_unpackedAny is not set here, so this
    // path alone does not make the destructor delete it.
    if (Exists(target)) {
        return;
    }
    // CreateDirectoryA makes one level at a time, so the shared temporary folder has to exist
    // before the skin's own folder.
    if ((!Exists(temp) && !CreateDirectoryA(temp.c_str(), nullptr)) || !CreateDirectoryA(target.c_str(), nullptr)) {
        return;
    }
    // Set before extraction, so that a partly filled folder is also removed by the destructor.
    m_unpackedAny = true;
    ExtractArchive(StartFolder() + "\\skin\\" + m_files[m_current], target);
    m_unpacked[m_current] = 1;
}

bool CSkinMgr::ExtractArchive(const std::string& archivePath, const std::string& target) const {
    platform::ZipArchive archive;
    if (!archive.Open(archivePath)) {
        return false;
    }
    for (std::size_t i = 0; i < archive.GetEntryCount(); ++i) {
        platform::ZipArchive::Entry entry;
        // Only names that stay inside the skin's folder are unpacked.
        if (!archive.GetEntry(i, entry) || entry.isLink || !IsSafeRelativePath(entry.name.c_str())) {
            continue;
        }
        const std::string path = target + "\\" + ToGameSeparators(entry.name);
        if (entry.isFolder) {
            MakeDirs(path);
            continue;
        }
        const std::string parent = ParentOf(path);
        // An archive may hold a file without an entry for its folder, so the parent is made on
        // demand; a failure skips this entry and not the rest.
        if (!parent.empty() && !Exists(parent) && !MakeDirs(parent)) {
            continue;
        }
        archive.ExtractTo(i, path);
    }
    return true;
}

// The returned pointer stays valid while other keys are added, since a map does not move its
// elements, but not after m_chips is cleared.
const CSkinMgr::Chips* CSkinMgr::ChipsInUse() {
    // Outside the game mode the key is -1 even with a skin selected, so those chips never mix with
    // the skin's.
    const int key = HasSelectedSkin() && g_modeMgr.GetGameMode() != nullptr ? m_current : -1;
    auto found = m_chips.find(key);
    if (found != m_chips.end()) {
        return &found->second;
    }
    Chips chips;
    const std::string name = std::string(kUIFolder) + kChipBitmap;
    if (auto* bitmap = CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(name.c_str()))) {
        if (bitmap->GetData() != nullptr) {
            chips.width = bitmap->GetWidth();
            chips.height = bitmap->GetHeight();
            // The pixels are copied so that the cache does not depend on a bitmap that
            // SetCurrentSkin unloads.
            chips.pixels.assign(bitmap->GetData(),
                                bitmap->GetData() + static_cast<std::size_t>(chips.width) * chips.height);
        }
    }
    // A read that found no bitmap is not kept: the next request asks the resources again.
    if (chips.pixels.empty()) {
        return nullptr;
    }
    return &m_chips.emplace(key, std::move(chips)).first->second;
}

void CSkinMgr::GetColorChip(int column, int row, int& red, int& green, int& blue) {
    const Chips* chips = ChipsInUse();
    DWORD pixel = CBitmapRes::kOutsidePixel;
    if (chips != nullptr && column >= 0 && row >= 0 && column < chips->width && row < chips->height) {
        // Pixels lie row by row: with a width of 10, column 3 of row 2 is element 2 * 10 + 3 = 23.
        pixel = chips->pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(chips->width) +
                              static_cast<std::size_t>(column)];
    }
    // Red is the third byte from the bottom: 0x00FF8040 gives 255, 128 and 64.
    red = static_cast<int>(pixel >> 16 & 0xFF);
    green = static_cast<int>(pixel >> 8 & 0xFF);
    blue = static_cast<int>(pixel & 0xFF);
}

void CSkinMgr::DeleteTempSkins() {
    const std::string temp = (m_startFolder.empty() ? std::string(".") : m_startFolder) + kTempFolder;
    if (Exists(temp)) {
        DeleteFolder(temp);
    }
    m_unpackedAny = false;
}

// Only memory is reset. Files in the temporary folder stay, and with m_unpackedAny false the
// destructor leaves them too.
void CSkinMgr::Reset() {
    m_skinName.clear();
    m_current = -1;
    m_names.clear();
    m_paths.clear();
    m_unpacked.clear();
    m_isArchive.clear();
    m_files.clear();
    m_startFolder.clear();
    m_unpackedAny = false;
    m_chips.clear();
}
