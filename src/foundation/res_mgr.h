// The resource manager: turns a file name into one shared, cached CRes of the
// class its extension names, through the name table's aliases and the type's
// default folder.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/name_key.h"
#include "platform/win32/win_thread.h"
#include "platform/win32/win_types.h"

class CRes;

// Resources not asked for in this many milliseconds are unloaded by UnloadUnused
// (the texture manager uses the same period).
constexpr DWORD kResUnusedTime = 15000;

class CResMgr {
public:
    // Longest name Get and IsExist accept, without its terminating zero.
    static constexpr std::size_t kMaxNameLength = 259;

    // Built on first use, which is the first type registration.
    static CResMgr& GetInstance();
    // Unloads everything and drops the instance; the next GetInstance builds a new
    // one with the same type registrations (for tests).
    static void DestroyInstance();

    // Registers the prototype of an extension's class. The extensions of the
    // built-in table keep their place; any other is added after them. Returns the
    // type index.
    int RegisterType(const char* extension, const char* folder, CRes* prototype);
    // The default folder of an extension in the built-in table, or null.
    static const char* GetDefaultFolder(const char* extension);

    int GetTypeIndex(const char* extension);
    std::string GetTypeFolder(int type);

    // name when it already begins with folder, else folder + name.
    static std::string MakePath(const char* name, const char* folder);
    // The cached resource of the type under that full path, or null (no load, no stamp).
    CRes* Find(int type, const char* path);
    std::string GetAlias(const char* name);
    std::string GetMapAlias(const char* mapName);

    // Null when the name can't be loaded. A path longer than a name key holds is refused
    // (it could not be cached apart from other long paths). A name whose load failed is not
    // loaded again, so its error shows once, until UnloadAll or UnloadType
    // of its type; when its file was missing then, IsExist finding it later lets Get retry.
    CRes* Get(const char* name);
    // The resource of the name when it is of class T (null when missing or of another class).
    template <class T> T* GetAs(const char* name) { return dynamic_cast<T*>(Get(name)); }
    bool IsExist(const char* name);
    bool IsExist(const std::string& name) { return IsExist(name.c_str()); }

    // Reads "ResNameTable.txt"; a missing file leaves no aliases.
    void LoadNameTable();
    // The name table from memory: "#"-ended tokens, key then value.
    void SetNameTable(const char* text, std::size_t length);

    void Unload(CRes* resource);
    void UnloadUnused();
    void UnloadType(const char* extension);
    void UnloadAll();
    void Reset() { UnloadAll(); }

    void DumpNames(const char* path);

private:
    CResMgr();
    ~CResMgr();
    CResMgr(const CResMgr&) = delete;
    CResMgr& operator=(const CResMgr&) = delete;

    struct KeyLess {
        bool operator()(const CNameKey& a, const CNameKey& b) const { return CNameKey::Less(a, b); }
    };
    using Cache = std::map<CNameKey, CRes*, KeyLess>;
    // Paths whose load failed, and whether their file was there at the time.
    using FailedLoads = std::map<std::string, bool, std::less<>>;

    int FindType(std::string_view extension) const;
    // Sets the folder and prototype of an extension, adding the type when it is new.
    int SetType(const std::string& extension, const std::string& folder, CRes* prototype);
    const char* FindAlias(const char* name, char* scratch, std::size_t scratchSize) const;
    // Clones the type's prototype and loads path, else the alias path, and caches it.
    CRes* LoadResource(int type, const char* path, const char* aliasPath);
    void RememberFailedLoad(int type, const char* path, const char* aliasPath);
    // Failed loads of one type (all types for -1) may be tried again.
    void ForgetFailedLoads(int type);
    // Takes the resources of one type (all types for -1) that the test picks out of
    // the cache, then resets and deletes them.
    void UnloadWhere(int type, bool (*shouldUnload)(const CRes& resource, DWORD now));

    std::map<std::string, int, std::less<>> m_extensions;
    std::vector<std::string> m_folders;
    std::vector<CRes*> m_prototypes;
    std::vector<Cache> m_caches;
    std::vector<FailedLoads> m_failedLoads;
    CRITICAL_SECTION m_lock;
    std::map<std::string, std::string, std::less<>> m_aliases;
};

// Registers a prototype under its extension's default folder when the program
// starts: one static object per resource class.
class CResTypeRegistration {
public:
    CResTypeRegistration(const char* extension, CRes* prototype);
};

// The text after the last "." of name, or null.
const char* GetExtension(const char* name);
// Lower-cases A-Z in place; every other byte stays (null is ignored).
void LowerCaseName(char* name);
