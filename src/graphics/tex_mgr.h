// The texture manager: one texture per image file name, loaded through the resource
// manager on first use, stamped on every use and unloaded after 15,000 ms without use.
// The model-loading thread asks it for textures too, so its table is guarded.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d/d3d_interfaces.h"

class CTexture;
class CRes;

// The picture of an image resource as the texture manager reads it.
struct CTexImage {
    int width = 0;
    int height = 0;
    const DWORD* pixels = nullptr; // width x height ARGB words, top row first
    bool alpha = false;            // the pixels carry alpha (kind 1 textures)
};

// Reads the picture out of a loaded image resource; false when the resource holds none.
// The image resource class installs it.
using TexImageReader = bool (*)(CRes* resource, CTexImage* image);

class CTexMgr {
public:
    // Longest name the texture's name field holds, without its terminating zero.
    static constexpr std::size_t kMaxNameLength = 255;

    CTexMgr() = default;
    ~CTexMgr();
    CTexMgr(const CTexMgr&) = delete;
    CTexMgr& operator=(const CTexMgr&) = delete;

    // The cached texture of the name (case-sensitive), stamped; else loaded and cached.
    // A missing or unreadable image gives a cached 1 x 1 texture; a texture that cannot
    // be made, or a name too long for the name field, gives g_BlankTexture. Never null.
    // Callers on two threads share one load of a name: the image is read once and
    // unloaded once. A caller that comes while the last reader of the name's image is
    // unloading it, and finds no texture, gets g_BlankTexture.
    CTexture* GetTexture(const char* name, int keyFlag);
    // A new texture of that size and pixel kind; with a source surface, the texture
    // takes it (or, for kind 5, builds a bump map from it).
    CTexture* CreateTexture(int width, int height, int pixelKind, IDirectDrawSurface7* source = nullptr);
    // Deletes a cached, unlocked texture and forgets its name; a texture that outlived
    // ReleaseAll is deleted once its last lock is gone.
    void Remove(CTexture* texture);
    // Deletes the unlocked textures unused for more than 15,000 ms.
    void UnloadUnused();
    // Makes every texture again from its image at the current detail divisor.
    void ReloadAll();
    // Deletes every unlocked texture and forgets every name. A locked texture stays alive,
    // out of the cache, until its holder gives it back (Remove) or the manager ends.
    void ReleaseAll();
    // The cached texture without loading or stamping, or null.
    CTexture* Find(const char* name);
    // Caches a texture under its own name; false (nothing kept) when the name is taken.
    bool Insert(CTexture* texture);

    static TexImageReader SetImageReader(TexImageReader reader);

private:
    // The image of one name while callers read it. Every reader fetched the same image
    // from the resource manager; the last one out unloads it. One reader makes the
    // texture; callers that come meanwhile wait for it.
    struct CImageLoad {
        int readers = 0;
        CRes* image = nullptr;
        bool making = false;
        bool made = false;
    };
    using ImageLoadPtr = std::shared_ptr<CImageLoad>;

public:
    // The names whose image some caller is reading right now, and the lock to hold while
    // looking at them.
    const std::map<std::string, ImageLoadPtr>& GetLoads() const { return m_loads; }
    std::mutex& GetLock() const { return m_lock; }

private:

    // With the lock held: the name's load with the caller counted as a reader; null
    // while its last reader unloads the image (no one may fetch it then).
    ImageLoadPtr JoinLoad(const std::string& name);
    // Fetches the image without the lock: the resource manager keeps its own lock while
    // it loads, and a model load on the other thread asks for textures from inside it.
    CRes* FetchImage(std::unique_lock<std::mutex>& lock, const std::string& name, const ImageLoadPtr& load);
    // The caller stops reading; the last reader unloads the image, without the lock.
    void LeaveLoad(std::unique_lock<std::mutex>& lock, const std::string& name, const ImageLoadPtr& load);
    // Makes the texture without the lock and caches it; g_BlankTexture when none was made.
    CTexture* MakeAndCache(std::unique_lock<std::mutex>& lock, const std::string& name, const ImageLoadPtr& load,
                           CRes* image, int keyFlag);
    // Waits until the load's texture is made (its maker needs neither lock); the cached
    // texture, stamped, or g_BlankTexture.
    CTexture* AwaitMade(std::unique_lock<std::mutex>& lock, const std::string& name, const ImageLoadPtr& load);
    CTexture* FindStamped(std::string_view name);
    // With the lock held: deletes the released textures no one holds any more.
    void DeleteUnlockedReleased();

    mutable std::mutex m_lock;
    std::condition_variable m_made;
    std::map<std::string, CTexture*, std::less<>> m_textures; // byte-wise name order
    std::map<std::string, ImageLoadPtr> m_loads;
    // Locked textures ReleaseAll took out of the cache; deleted when no lock is left.
    std::vector<CTexture*> m_released;
};

extern CTexMgr g_TexMgr;

// The 1 x 1 stand-in texture of kind 0 without a surface: binding it binds no texture.
extern CTexture g_BlankTexture;

// Texture detail: textures made from pixels are made at (width / divisor) x (height /
// divisor). 1 at start; the detail-level window sets 1, 2 or 4.
extern int g_TextureDivisor;

// A new texture of (width / divisor) x (height / divisor) with the whole picture
// uploaded; null when its surface cannot be made.
CTexture* CreateTextureFromPixels(int width, int height, const DWORD* pixels, int pixelKind, int keyFlag);
// Makes the texture's surface again at width x height (divided by the divisor unless
// the texture is full size) and uploads the pixels.
void ReuploadTexture(CTexture* texture, int width, int height, const DWORD* pixels);
