/*
 * Caches loaded resources by type and path and loads them on first request. Get lower-cases the
 * name, finds the type by its extension, adds the type's folder and searches that type's cache for
 * the path and then for its alias; after that LoadResource clones the type's prototype and loads
 * the file. Folders, prototypes, caches and failed loads are parallel lists indexed by type and
 * guarded by m_lock. Registrations and the instance pointer have their own mutexes. Resources stay
 * the manager's, and a pointer from Get is good until an unload deletes it.
 */
#include "foundation/res_mgr.h"

#include <cstring>
#include <mutex>

#include "foundation/data_path.h"
#include "foundation/file.h"
#include "foundation/n_sync_object.h"
#include "foundation/res.h"
#include "platform/win32/win_time.h"

namespace {

// The resource types of the program: extension and default folder, in type-index order.
struct BuiltInType {
    // Lower case and without the dot, because Get looks up the end of a lower-cased name.
    const char* extension;
    // Empty or ending in a backslash, since the name is joined to it directly.
    const char* folder;
};
// The constructor numbers the types by position, so act is 0, bmp is 3 and rsw is 16; a row put in
// the middle shifts those after it. These types have no prototype until RegisterType supplies one,
// and until then Get returns null for a name that isn't cached.
constexpr BuiltInType kBuiltInTypes[] = {
    {"act", "sprite\\"},
    {"rma", "model\\"},
    {"gat", ""},
    {"bmp", "texture\\"},
    {"tga", "texture\\"},
    {"jpg", "texture\\"},
    {"ebm", "..\\_tmpEmblem\\"},
    {"str", "texture\\effect\\"},
    {"gnd", ""},
    {"imf", "imf\\"},
    {"rsm", "model\\"},
    {"rsx", "model\\"},
    {"gr2", "model\\3dmob\\"},
    {"pal", "palette\\"},
    {"spr", "sprite\\"},
    {"wav", "wav\\"},
    {"rsw", ""},
};

// Registrations outlive any one manager, so a manager built again has them all.
struct Registration {
    std::string extension;
    std::string folder;
    // Borrowed: the manager clones it and does not delete it, so it must outlive the managers that
    // use it.
    CRes* prototype;
};
std::vector<Registration>& Registrations() {
    // Made on first use, so a registration that runs during static initialisation finds the list
    // ready, and not freed, so it is still there while the program exits.
    static auto* list = new std::vector<Registration>();
    return *list;
}

std::mutex& RegistryMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::atomic<CResMgr*> g_instance{nullptr};
std::mutex& InstanceMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

// Writes folder + name (or name alone when it begins with folder) into out.
bool MakePathInto(const char* name, const char* folder, char* out, std::size_t outSize) {
    std::size_t folderLength = std::strlen(folder);
    std::size_t nameLength = std::strlen(name);
    // A name that already has its folder isn't given it twice: "texture\a.bmp" stays as it is for
    // "texture\". An empty folder counts as present.
    bool prefixed = std::strncmp(name, folder, folderLength) == 0;
    std::size_t total = prefixed ? nameLength : folderLength + nameLength;
    // A total equal to outSize is refused too, because the terminating zero needs one more byte.
    if (total >= outSize) {
        return false;
    }
    if (prefixed) {
        std::memcpy(out, name, nameLength + 1);
    } else {
        std::memcpy(out, folder, folderLength);
        std::memcpy(out + folderLength, name, nameLength + 1);
    }
    return true;
}

// Copies and lower-cases a requested name; false when it is null or too long.
bool CopyLowered(const char* name, char* out) {
    if (name == nullptr) {
        return false;
    }
    std::size_t length = std::strlen(name);
    if (length > CResMgr::kMaxNameLength) {
        return false;
    }
    std::memcpy(out, name, length + 1);
    LowerCaseName(out);
    return true;
}

// Resources are cached under their path's name key, which can't tell longer paths apart.
bool FitsNameKey(const char* path) { return std::strlen(path) <= CNameKey::kMaxLength; }

constexpr std::size_t kNameBuffer = CResMgr::kMaxNameLength + 1;
// Folders have no length limit of their own, so MakePathInto must still check the size.
constexpr std::size_t kPathBuffer = 2 * kNameBuffer;

} // namespace

CResMgr& CResMgr::GetInstance() {
    // The acquire here pairs with the release store below: a thread that sees the pointer also
    // sees a fully built manager.
    CResMgr* instance = g_instance.load(std::memory_order_acquire);
    if (instance != nullptr) {
        return *instance;
    }
    std::lock_guard<std::mutex> lock(InstanceMutex());
    // Looked at again under the mutex, since another thread may have made the manager while this
    // one waited.
    instance = g_instance.load(std::memory_order_relaxed);
    if (instance == nullptr) {
        instance = new CResMgr();
        g_instance.store(instance, std::memory_order_release);
    }
    return *instance;
}

void CResMgr::DestroyInstance() {
    std::lock_guard<std::mutex> lock(InstanceMutex());
    delete g_instance.exchange(nullptr);
}

CResMgr::CResMgr() {
    InitializeCriticalSection(&m_lock);
    // The built-in types come first and so keep their indexes; a registration below then fills in
    // the prototype of one of them or adds a new type at the end.
    for (const BuiltInType& type : kBuiltInTypes) {
        SetType(type.extension, type.folder, nullptr);
    }
    std::lock_guard<std::mutex> lock(RegistryMutex());
    for (const Registration& registration : Registrations()) {
        SetType(registration.extension, registration.folder, registration.prototype);
    }
}

CResMgr::~CResMgr() {
    // Deletes locked resources as well. It enters m_lock, so the critical section is deleted after
    // it.
    UnloadAll();
    DeleteCriticalSection(&m_lock);
}

int CResMgr::RegisterType(const char* extension, const char* folder, CRes* prototype) {
    if (extension == nullptr) {
        return -1;
    }
    std::string ext(extension);
    std::string dir(folder != nullptr ? folder : "");
    {
        // Recorded for managers built later. The mutex is released at the end of this block, so it
        // is not held together with m_lock.
        std::lock_guard<std::mutex> lock(RegistryMutex());
        std::vector<Registration>& list = Registrations();
        bool replaced = false;
        for (Registration& registration : list) {
            if (registration.extension == ext) {
                registration.folder = dir;
                registration.prototype = prototype;
                replaced = true;
            }
        }
        if (!replaced) {
            list.push_back(Registration{ext, dir, prototype});
        }
    }
    NSyncObject guard(m_lock);
    return SetType(ext, dir, prototype);
}

// Returns the index an extension already has, or gives it the next one. The four lists grow
// together, so an index valid for one is valid for the others, and types are not removed, so it
// stays valid. Setting a type again changes its folder and prototype but leaves its cached
// resources alone. Outside the constructor the caller holds m_lock.
int CResMgr::SetType(const std::string& extension, const std::string& folder, CRes* prototype) {
    int type = FindType(extension);
    if (type < 0) {
        type = static_cast<int>(m_folders.size());
        m_extensions.emplace(extension, type);
        m_folders.emplace_back();
        m_prototypes.push_back(nullptr);
        m_caches.emplace_back();
        m_failedLoads.emplace_back();
    }
    m_folders[type] = folder;
    m_prototypes[type] = prototype;
    return type;
}

const char* CResMgr::GetDefaultFolder(const char* extension) {
    if (extension == nullptr) {
        return nullptr;
    }
    // Searches the built-in table alone, so a folder set through RegisterType does not show here.
    for (const BuiltInType& type : kBuiltInTypes) {
        if (std::strcmp(type.extension, extension) == 0) {
            return type.folder;
        }
    }
    return nullptr;
}

int CResMgr::FindType(std::string_view extension) const {
    auto found = m_extensions.find(extension);
    return found == m_extensions.end() ? -1 : found->second;
}

int CResMgr::GetTypeIndex(const char* extension) {
    if (extension == nullptr) {
        return -1;
    }
    NSyncObject guard(m_lock);
    return FindType(extension);
}

std::string CResMgr::GetTypeFolder(int type) {
    NSyncObject guard(m_lock);
    // Returned as a copy, so the text stays good when the type's folder is changed later. An
    // unknown type gives the same empty text as a type without a folder.
    return (type >= 0 && type < static_cast<int>(m_folders.size())) ? m_folders[type] : std::string();
}

// Joins by the same rule as MakePathInto but without a size limit; null counts as empty.
std::string CResMgr::MakePath(const char* name, const char* folder) {
    std::string text(name != nullptr ? name : "");
    std::string dir(folder != nullptr ? folder : "");
    if (text.compare(0, dir.size(), dir) == 0) {
        return text;
    }
    return dir + text;
}

CRes* CResMgr::Find(int type, const char* path) {
    // Get and IsExist call this with the lock already held, which works because a critical section
    // lets its owner enter again.
    NSyncObject guard(m_lock);
    CNameKey key;
    // The key lower-cases the path, so the case of the letters doesn't matter; a path too long for
    // a key is reported as not found.
    if (type < 0 || type >= static_cast<int>(m_caches.size()) || !key.Set(path)) {
        return nullptr;
    }
    auto found = m_caches[type].find(key);
    return found == m_caches[type].end() ? nullptr : found->second;
}

// The result points into m_aliases or is name itself, so the caller holds m_lock until it has used
// or copied the text.
const char* CResMgr::FindAlias(const char* name, char* scratch, std::size_t scratchSize) const {
    auto found = m_aliases.find(std::string_view(name));
    if (found != m_aliases.end()) {
        return found->second.c_str();
    }
    // "xxxxA@rest" is also looked up as "A@rest": the three characters before the
    // one in front of the last "@" are dropped.
    const char* at = std::strrchr(name, '@');
    // At least four characters must stand before the "@", or the length of the first copy below
    // would fall under zero.
    if (at != nullptr && at - name >= 4) {
        std::size_t atPos = static_cast<std::size_t>(at - name);
        std::size_t length = std::strlen(name);
        // The shortened name has length - 3 characters and needs one more byte for its zero.
        if (length - 3 < scratchSize) {
            std::memcpy(scratch, name, atPos - 4);
            std::memcpy(scratch + atPos - 4, name + atPos - 1, length - (atPos - 1) + 1);
            found = m_aliases.find(std::string_view(scratch));
            if (found != m_aliases.end()) {
                return found->second.c_str();
            }
        }
    }
    return name;
}

std::string CResMgr::GetAlias(const char* name) {
    if (name == nullptr) {
        return std::string();
    }
    std::vector<char> scratch(std::strlen(name) + 1);
    NSyncObject guard(m_lock);
    // The text is copied into the returned string before the guard lets go of the lock.
    return FindAlias(name, scratch.data(), scratch.size());
}

std::string CResMgr::GetMapAlias(const char* mapName) {
    // The table lists maps with their extension, so it is added for the lookup and cut off again:
    // if "a.gat" stands for "b.gat", "a" gives "b".
    std::string alias = GetAlias((std::string(mapName != nullptr ? mapName : "") + ".gat").c_str());
    std::size_t gat = alias.find(".gat");
    return gat == std::string::npos ? alias : alias.substr(0, gat);
}

CRes* CResMgr::Get(const char* name) {
    char lowered[kNameBuffer];
    if (!CopyLowered(name, lowered)) {
        return nullptr;
    }
    // Held until the load is done, so a second thread that asks for the same name waits and then
    // finds it cached.
    NSyncObject guard(m_lock);
    const char* dot = std::strrchr(lowered, '.');
    int type = dot != nullptr ? FindType(dot + 1) : -1;
    if (type < 0) {
        return nullptr;
    }
    const std::string typeFolder = GetTypeFolder(type);
    const char* folder = typeFolder.c_str();
    char path[kPathBuffer];
    if (!MakePathInto(lowered, folder, path, sizeof(path))) {
        return nullptr;
    }
    // A path too long for a key is skipped here, but its alias may still be short enough.
    CRes* resource = FitsNameKey(path) ? Find(type, path) : nullptr;
    char aliasPath[kPathBuffer];
    bool haveAlias = false;
    if (resource == nullptr) {
        char scratch[kNameBuffer];
        // The alias gets the folder and type of the requested name, whatever its own extension is.
        const char* alias = FindAlias(lowered, scratch, sizeof(scratch));
        // A name without an alias is not loaded a second time (nor its error shown twice).
        haveAlias = MakePathInto(alias, folder, aliasPath, sizeof(aliasPath)) && std::strcmp(aliasPath, path) != 0 &&
                    FitsNameKey(aliasPath);
        if (haveAlias) {
            resource = Find(type, aliasPath);
        }
    }
    if (resource != nullptr) {
        // Each request restarts the idle time that UnloadUnused measures.
        resource->SetLastAccess(timeGetTime());
        return resource;
    }
    return LoadResource(type, path, haveAlias ? aliasPath : nullptr);
}

// Loads path, or the alias when that fails, and caches the result under the path that worked. A
// resource loaded through its alias is therefore found by the alias lookup in the next Get. The
// caller holds m_lock.
CRes* CResMgr::LoadResource(int type, const char* path, const char* aliasPath) {
    // A path too long for a key is not tried at all: the alias becomes the first choice and there
    // is no second.
    const char* firstPath = FitsNameKey(path) ? path : aliasPath;
    const char* secondPath = firstPath == path ? aliasPath : nullptr;
    // A request that failed before ends here without touching the file again, until its entry is
    // forgotten.
    if (firstPath == nullptr || m_failedLoads[type].count(std::string_view(path)) != 0) {
        return nullptr;
    }
    CRes* prototype = m_prototypes[type];
    // A type without a prototype is not remembered as a failed load, so the name can be loaded
    // once a prototype is registered.
    CRes* resource = prototype != nullptr ? prototype->Clone() : nullptr;
    if (resource == nullptr) {
        return nullptr;
    }
    const char* loadedPath = firstPath;
    if (!resource->Load(firstPath)) {
        // Whatever the failed load left behind goes before the alias is tried.
        resource->Reset();
        if (secondPath == nullptr || !resource->Load(secondPath)) {
            resource->Reset();
            delete resource;
            RememberFailedLoad(type, path, aliasPath);
            return nullptr;
        }
        loadedPath = secondPath;
    }
    if (!resource->SetNameAndType(loadedPath, type)) {
        resource->Reset();
        delete resource;
        return nullptr;
    }
    // A load that asked for the same name on this thread has cached it already.
    auto inserted = m_caches[type].emplace(resource->GetNameKey(), resource);
    if (!inserted.second) {
        // The cached object is the one to keep, because the inner load may already have handed out
        // its pointer.
        resource->Reset();
        delete resource;
        resource = inserted.first->second;
        resource->SetLastAccess(timeGetTime());
    }
    return resource;
}

// The stored flag tells a file that was there but did not load from one that was missing. IsExist
// drops an entry of the missing kind once the file turns up; one for an unreadable file stays
// until ForgetFailedLoads clears it.
void CResMgr::RememberFailedLoad(int type, const char* path, const char* aliasPath) {
    const bool fileWasThere = IsFileExist(path, false) || (aliasPath != nullptr && IsFileExist(aliasPath, false));
    m_failedLoads[type].emplace(path, fileWasThere);
}

bool CResMgr::IsExist(const char* name) {
    char lowered[kNameBuffer];
    if (!CopyLowered(name, lowered)) {
        return false;
    }
    std::string path;
    int type = -1;
    {
        // Ends before the file lookup below, so other threads can use the manager during it.
        NSyncObject guard(m_lock);
        const char* dot = std::strrchr(lowered, '.');
        type = dot != nullptr ? FindType(dot + 1) : -1;
        if (type < 0) {
            return false;
        }
        // Checks the name's own path and not its alias, so a name that Get can load through an
        // alias may still give false.
        path = MakePath(lowered, GetTypeFolder(type).c_str());
        // The same limits as in Get, so a path that Get would not load by itself is not reported
        // as existing.
        if (path.size() >= kPathBuffer || !FitsNameKey(path.c_str())) {
            return false;
        }
        if (CRes* resource = Find(type, path.c_str())) {
            resource->SetLastAccess(timeGetTime());
            return true;
        }
    }
    if (!IsFileExist(path.c_str(), false)) {
        return false;
    }
    // A file that has appeared since its load failed is loaded again by the next Get.
    NSyncObject guard(m_lock);
    FailedLoads& failed = m_failedLoads[type];
    auto found = failed.find(std::string_view(path));
    if (found != failed.end() && !found->second) {
        failed.erase(found);
    }
    return true;
}

void CResMgr::LoadNameTable() {
    CFile file;
    if (!file.Open("ResNameTable.txt", 0, true, false)) {
        // Without the file no aliases apply; those from an earlier table are dropped.
        NSyncObject guard(m_lock);
        m_aliases.clear();
        return;
    }
    SetNameTable(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// Reads pairs written as "key#value#", so "a.bmp#b.bmp#" makes a.bmp stand for b.bmp. The table is
// built in a local map without the lock and swapped in whole, so a lookup sees either the old
// table or the new one.
void CResMgr::SetNameTable(const char* text, std::size_t length) {
    std::map<std::string, std::string, std::less<>> aliases;
    std::string buffer(text != nullptr ? text : "", text != nullptr ? length : 0);
    std::size_t tokenStart = 0;
    bool haveKey = false;
    std::string key;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        char c = buffer[i];
        if (c == '\r' || c == '\n') {
            // A line break drops the text since the last "#" but not a key already read: "a#", a
            // line break and "b#" still pair a with b. A line without "#" is thus skipped.
            tokenStart = i + 1;
        } else if (c == '#') {
            // A zero byte inside a token ends its text, as in a C string.
            const char* start = buffer.data() + tokenStart;
            const void* zero = std::memchr(start, 0, i - tokenStart);
            std::string token(start, zero != nullptr ? static_cast<const char*>(zero) - start : i - tokenStart);
            if (!haveKey) {
                key = token;
                haveKey = true;
            } else {
                aliases.emplace(key, token); // a repeated key keeps its first value
                haveKey = false;
            }
            tokenStart = i + 1;
        }
    }
    NSyncObject guard(m_lock);
    // The old table is now in the local map, which is freed after the guard has left the lock.
    m_aliases.swap(aliases);
}

// A type below 0 means all types. The test runs under the lock and gets one time for the whole
// pass.
void CResMgr::UnloadWhere(int type, bool (*shouldUnload)(const CRes& resource, DWORD now)) {
    std::vector<CRes*> victims;
    NSyncObject guard(m_lock);
    DWORD now = timeGetTime();
    for (int t = 0; t < static_cast<int>(m_caches.size()); ++t) {
        if (type >= 0 && t != type) {
            continue;
        }
        Cache& cache = m_caches[t];
        for (auto it = cache.begin(); it != cache.end();) {
            if (shouldUnload(*it->second, now)) {
                victims.push_back(it->second);
                // erase returns the next entry; the iterator to the removed one can't be advanced.
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Out of the caches first: a destructor that asks the manager sees a consistent state.
    for (CRes* resource : victims) {
        resource->Reset();
        delete resource;
    }
}

// Deletes the resource whatever its lock count, so the caller must know that nobody else uses it.
void CResMgr::Unload(CRes* resource) {
    if (resource == nullptr) {
        return;
    }
    {
        NSyncObject guard(m_lock);
        // A resource that was never named has type -1 and is left alone.
        int type = resource->GetTypeIndex();
        if (type < 0 || type >= static_cast<int>(m_caches.size())) {
            return;
        }
        auto found = m_caches[type].find(resource->GetNameKey());
        // A resource that is not in the cache is not the manager's to delete.
        if (found == m_caches[type].end() || found->second != resource) {
            return;
        }
        m_caches[type].erase(found);
        resource->Reset();
        delete resource;
    }
}

void CResMgr::UnloadUnused() {
    // With a last access at 0xFFFFFFFB and now at 5, the difference is 10 milliseconds. Unlock
    // sets the access time too, so a resource held for long isn't unloaded right after its
    // release.
    UnloadWhere(-1, [](const CRes& resource, DWORD now) {
        // Unsigned difference: correct across a wrap and for a clock that starts near 0.
        return resource.GetLockCount() == 0 && now - resource.GetLastAccess() > kResUnusedTime;
    });
}

void CResMgr::ForgetFailedLoads(int type) {
    NSyncObject guard(m_lock);
    for (int t = 0; t < static_cast<int>(m_failedLoads.size()); ++t) {
        if (type < 0 || t == type) {
            m_failedLoads[t].clear();
        }
    }
}

void CResMgr::UnloadType(const char* extension) {
    int type = GetTypeIndex(extension);
    if (type < 0) {
        return;
    }
    // Failures go as well, so the next Get tries those files again.
    ForgetFailedLoads(type);
    // Locked resources stay cached and go on being returned by Get.
    UnloadWhere(type, [](const CRes& resource, DWORD) { return resource.GetLockCount() == 0; });
}

void CResMgr::UnloadAll() {
    ForgetFailedLoads(-1);
    // Takes locked resources too, so no pointer from Get may be used afterwards.
    UnloadWhere(-1, [](const CRes&, DWORD) { return true; });
}

void CResMgr::DumpNames(const char* path) {
    CFile file;
    if (!file.Open(path, CFile::kWriteMode, false, false)) {
        return;
    }
    // Taken after the file is open and held while writing, so no entry can be unloaded while its
    // name is written.
    NSyncObject guard(m_lock);
    for (const Cache& cache : m_caches) {
        for (const auto& entry : cache) {
            const char* name = entry.second->GetName();
            file.Write(name, static_cast<DWORD>(std::strlen(name)));
            file.Write("\r\n", 2);
        }
    }
}

CResTypeRegistration::CResTypeRegistration(const char* extension, CRes* prototype) {
    // Creates the manager if there is none yet. An extension outside the built-in table has a null
    // folder here, which RegisterType turns into an empty one.
    CResMgr::GetInstance().RegisterType(extension, CResMgr::GetDefaultFolder(extension), prototype);
}

// Returns a pointer into name, good as long as that text: "a.b.gat" gives "gat", "a." gives an
// empty text and "a" gives null.
const char* GetExtension(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr ? dot + 1 : nullptr;
}

void LowerCaseName(char* name) {
    if (name != nullptr) {
        LowerCaseAscii(name);
    }
}
