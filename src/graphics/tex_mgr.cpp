#include "graphics/tex_mgr.h"

#include <algorithm>
#include <cstring>

#include "foundation/res_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/texture.h"
#include "platform/win32/win_time.h"

CTexMgr g_TexMgr;
CTexture g_BlankTexture(1, 1, 0, nullptr);
int g_TextureDivisor = 1;

namespace {

// Textures are read by the bitmap resource unless a test gives another reader.
TexImageReader g_imageReader = CBitmapRes::ReadTexImage;

int Divisor() { return g_TextureDivisor > 0 ? g_TextureDivisor : 1; }

// The resource's picture, when it has one with at least one pixel.
bool ReadImage(CRes* resource, CTexImage* image) {
    return resource != nullptr && g_imageReader != nullptr && g_imageReader(resource, image) &&
           image->pixels != nullptr && image->width > 0 && image->height > 0;
}

// Makes the surface again at the size the divisor gives and uploads the picture.
void Remake(CTexture* texture, int width, int height, const DWORD* pixels, bool keyFlag) {
    const int divisor = Divisor();
    texture->Create(width / divisor, height / divisor, texture->GetPixelKind());
    texture->UpdatePixels(0, 0, width, height, pixels, keyFlag, 0);
}

bool IsUsableName(const char* name) { return name != nullptr && std::strlen(name) <= CTexMgr::kMaxNameLength; }

// A texture of the resource's picture, or of one zero pixel when it has none.
CTexture* TextureOfImage(CRes* resource, int keyFlag) {
    CTexImage image;
    if (ReadImage(resource, &image)) {
        return CreateTextureFromPixels(image.width, image.height, image.pixels, image.alpha ? 1 : 0, keyFlag);
    }
    const DWORD zero = 0;
    return CreateTextureFromPixels(1, 1, &zero, 0, keyFlag);
}

} // namespace

CTexture* CreateTextureFromPixels(int width, int height, const DWORD* pixels, int pixelKind, int keyFlag) {
    const int divisor = Divisor();
    auto* texture = new CTexture(width / divisor, height / divisor, pixelKind);
    if (texture->GetSurface() == nullptr) {
        delete texture;
        return nullptr;
    }
    texture->UpdatePixels(0, 0, width, height, pixels, keyFlag != 0, 0);
    return texture;
}

void ReuploadTexture(CTexture* texture, int width, int height, const DWORD* pixels) {
    if (texture != nullptr) {
        Remake(texture, width, height, pixels, false);
    }
}

TexImageReader CTexMgr::SetImageReader(TexImageReader reader) {
    TexImageReader old = g_imageReader;
    g_imageReader = reader;
    return old;
}

CTexMgr::~CTexMgr() {
    ReleaseAll();
    // The manager's end: nothing may give a texture back any more.
    for (CTexture* texture : m_released) {
        delete texture;
    }
    m_released.clear();
}

CTexture* CTexMgr::CreateTexture(int width, int height, int pixelKind, IDirectDrawSurface7* source) {
    if (source != nullptr) {
        return new CTexture(width, height, pixelKind, source);
    }
    return new CTexture(width, height, pixelKind);
}

CTexture* CTexMgr::GetTexture(const char* name, int keyFlag) {
    if (!IsUsableName(name)) {
        return &g_BlankTexture;
    }
    std::unique_lock<std::mutex> lock(m_lock);
    // A cached texture is found without copying its name.
    if (CTexture* cached = FindStamped(name)) {
        return cached;
    }
    const std::string key(name);
    auto loading = m_loads.find(key);
    if (loading != m_loads.end() && loading->second->making) {
        const ImageLoadPtr load = loading->second;
        return AwaitMade(lock, key, load);
    }
    const ImageLoadPtr load = JoinLoad(key);
    if (load == nullptr) {
        return &g_BlankTexture;
    }
    CRes* image = FetchImage(lock, key, load);
    // Another reader may have started making the texture while this one fetched.
    CTexture* texture = load->making ? AwaitMade(lock, key, load) : MakeAndCache(lock, key, load, image, keyFlag);
    LeaveLoad(lock, key, load);
    return texture;
}

CTexMgr::ImageLoadPtr CTexMgr::JoinLoad(const std::string& name) {
    ImageLoadPtr& load = m_loads[name];
    if (load == nullptr) {
        load = std::make_shared<CImageLoad>();
    } else if (load->readers == 0) {
        // Its last reader is unloading the image: a fetch now could get the resource
        // that is about to be deleted, and waiting could stall that very unload when
        // this thread holds the resource manager's lock.
        return nullptr;
    }
    ++load->readers;
    return load;
}

CRes* CTexMgr::FetchImage(std::unique_lock<std::mutex>& lock, const std::string& name, const ImageLoadPtr& load) {
    lock.unlock();
    CRes* resource = CResMgr::GetInstance().Get(name.c_str());
    CTexImage image;
    const bool isImage = ReadImage(resource, &image);
    lock.lock();
    // Only an image is unloaded afterwards: another resource of the name is not ours.
    if (isImage && load->image == nullptr) {
        load->image = resource;
    }
    return resource;
}

void CTexMgr::LeaveLoad(std::unique_lock<std::mutex>& lock, const std::string& name, const ImageLoadPtr& load) {
    if (--load->readers > 0) {
        return;
    }
    CRes* image = load->image;
    lock.unlock();
    CResMgr::GetInstance().Unload(image);
    lock.lock();
    m_loads.erase(name);
}

CTexture* CTexMgr::MakeAndCache(std::unique_lock<std::mutex>& lock, const std::string& name, const ImageLoadPtr& load,
                                CRes* image, int keyFlag) {
    load->making = true;
    lock.unlock();
    CTexture* made = TextureOfImage(image, keyFlag);
    lock.lock();
    CTexture* result = &g_BlankTexture;
    if (made != nullptr) {
        made->SetName(name.c_str());
        made->Touch();
        auto inserted = m_textures.emplace(name, made);
        if (!inserted.second) {
            // Inserted under the name meanwhile.
            delete made;
            inserted.first->second->Touch();
        }
        result = inserted.first->second;
    }
    load->made = true;
    m_made.notify_all();
    return result;
}

CTexture* CTexMgr::AwaitMade(std::unique_lock<std::mutex>& lock, const std::string& name, const ImageLoadPtr& load) {
    m_made.wait(lock, [&load] { return load->made; });
    CTexture* cached = FindStamped(name);
    return cached != nullptr ? cached : &g_BlankTexture;
}

CTexture* CTexMgr::FindStamped(std::string_view name) {
    auto found = m_textures.find(name);
    if (found == m_textures.end()) {
        return nullptr;
    }
    found->second->Touch();
    return found->second;
}

void CTexMgr::Remove(CTexture* texture) {
    if (texture == nullptr || texture == &g_BlankTexture || texture->GetLockCount() > 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    auto released = std::find(m_released.begin(), m_released.end(), texture);
    if (released != m_released.end()) {
        m_released.erase(released);
        delete texture;
        return;
    }
    auto found = m_textures.find(texture->GetName());
    // Only the cached texture itself: another texture of the same name is not ours.
    if (found != m_textures.end() && found->second == texture) {
        delete found->second;
        m_textures.erase(found);
    }
}

void CTexMgr::UnloadUnused() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const DWORD now = timeGetTime();
        for (auto it = m_textures.begin(); it != m_textures.end();) {
            CTexture* texture = it->second;
            // Unsigned difference: right across a clock wrap and for a clock near 0.
            if (texture->GetLockCount() == 0 && now - texture->GetLastUse() > kResUnusedTime) {
                delete texture;
                it = m_textures.erase(it);
            } else {
                ++it;
            }
        }
        DeleteUnlockedReleased();
    }
    if (IDirect3D7* direct3D = g_3dDevice.GetDirect3D()) {
        direct3D->EvictManagedTextures();
    }
}

void CTexMgr::ReloadAll() {
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        names.reserve(m_textures.size());
        for (const auto& entry : m_textures) {
            names.push_back(entry.first);
        }
    }
    for (const std::string& name : names) {
        std::unique_lock<std::mutex> lock(m_lock);
        const ImageLoadPtr load = JoinLoad(name);
        if (load == nullptr) {
            continue;
        }
        CRes* resource = FetchImage(lock, name, load);
        CTexImage image;
        auto found = m_textures.find(name);
        if (found != m_textures.end() && ReadImage(resource, &image)) {
            // The texture keeps the colour-key flag it was loaded with.
            CTexture* texture = found->second;
            Remake(texture, image.width, image.height, image.pixels, texture->GetKeyFlag());
        }
        LeaveLoad(lock, name, load);
    }
}

void CTexMgr::ReleaseAll() {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& entry : m_textures) {
        // A model or sprite still holding its texture gives it back later.
        if (entry.second->GetLockCount() > 0) {
            m_released.push_back(entry.second);
        } else {
            delete entry.second;
        }
    }
    m_textures.clear();
    DeleteUnlockedReleased();
}

void CTexMgr::DeleteUnlockedReleased() {
    // Holders that dropped their lock without giving the texture back.
    std::erase_if(m_released, [](CTexture* texture) {
        if (texture->GetLockCount() > 0) {
            return false;
        }
        delete texture;
        return true;
    });
}

CTexture* CTexMgr::Find(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_textures.find(name);
    return found != m_textures.end() ? found->second : nullptr;
}

bool CTexMgr::Insert(CTexture* texture) {
    if (texture == nullptr || texture == &g_BlankTexture) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    return m_textures.emplace(texture->GetName(), texture).second;
}

