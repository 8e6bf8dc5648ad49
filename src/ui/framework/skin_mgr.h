// The skin manager: the skins under ".\skin\" (folders, or ".zip" archives unpacked on
// first use into "_tmpskin_"), the selected one, the folder the UI path resolver tries
// first, and the colour chips that windows take their colours from.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

// What the name and path getters give without a selection.
extern const char* const kDefaultSkinName;

class CSkinMgr {
public:
    CSkinMgr();
    // Removes the unpacked copies when this run made any.
    virtual ~CSkinMgr();
    CSkinMgr(const CSkinMgr&) = delete;
    CSkinMgr& operator=(const CSkinMgr&) = delete;

    // Lists the folders and ".zip" files of ".\skin\" in the order found; the skin whose
    // name equals the stored skin name becomes the selection (the last one that does).
    void LoadSkinList();
    void RefreshSkinList() { LoadSkinList(); }

    // The selected skin's name; the text of message 3090 without a selection.
    std::string GetSkinName() const;
    // The stored name ("SKINNAME" of the options) compared when the list is built.
    void SetSkinName(const std::string& name) { m_skinName = name; }
    const std::string& GetStoredSkinName() const { return m_skinName; }
    std::string GetSkinNameAt(int index) const;
    // A skin's folder relative to the UI texture folder, ending in "\".
    std::string GetSkinPathAt(int index) const;
    std::string GetSkinPath() const { return GetSkinPathAt(m_current); }
    std::string GetSkinFolder() const { return GetSkinPath(); }
    int GetSkinCount() const { return static_cast<int>(m_names.size()); }
    int GetCurrentSkin() const { return m_current; }
    bool HasSelectedSkin() const { return !m_names.empty() && m_current >= 0; }

    // A change of skin unloads the bitmaps so that UI images load again through it.
    void SetCurrentSkin(int index);

    // Unpacks the selected archive skin into "_tmpskin_\<name>\" once, unless that
    // folder exists. Entries that would land outside it, and links, are left out; files
    // already there are never overwritten.
    void UnpackCurrentSkin();
    void UnpackSelectedSkin() { UnpackCurrentSkin(); }

    // The colour of a cell of "colorchip.bmp" (the skin's copy in the game mode); a cell
    // outside the bitmap, or no bitmap, gives the bitmap reader's outside colour. A bitmap
    // read is kept until the skin changes or the skin list is read again; a failed read is
    // not kept.
    void GetColorChip(int column, int row, int& red, int& green, int& blue);
    // Drops the cached chips (they are read again on the next request).
    void ForgetColorChips() { m_chips.clear(); }

    // Removes "<start folder>\_tmpskin_" with everything in it (links are not followed).
    void DeleteTempSkins();

    // Back to the state at program start (tests).
    void Reset();

private:
    struct Chips {
        int width = 0;
        int height = 0;
        std::vector<DWORD> pixels;
    };

    bool InRange(int index) const { return index >= 0 && index < static_cast<int>(m_names.size()); }
    std::string StartFolder() const;
    void AddSkin(const std::string& name, const std::string& path, const std::string& file, bool archive);
    bool ExtractArchive(const std::string& archive, const std::string& target) const;
    // The chips of the skin in use; null when the bitmap cannot be read.
    const Chips* ChipsInUse();

    std::string m_skinName;
    int m_current = -1;
    std::vector<std::string> m_names;
    std::vector<std::string> m_paths;
    std::vector<int> m_unpacked;
    std::vector<int> m_isArchive;
    // The file name of each skin under ".\skin\".
    std::vector<std::string> m_files;
    std::string m_startFolder;
    bool m_unpackedAny = false;
    // Colour chips by the skin they were read through (-1: no skin applied), read once
    // per selection.
    std::map<int, Chips> m_chips;
};

extern CSkinMgr g_skinMgr;
