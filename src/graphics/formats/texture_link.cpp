#include "graphics/formats/texture_link.h"

#include "graphics/texture.h"

namespace {

// The texture manager's name cache (CTexMgr::GetTexture, CTexMgr::Remove) and the
// blank texture are not in the program yet: until they are, look-ups give no texture
// and a given-back texture only drops its lock.
CTexture* ManagerGet(const char* name) {
    (void)name;
    return nullptr;
}
void ManagerLock(CTexture* texture) { texture->AddLock(); }
void ManagerRelease(CTexture* texture) { texture->ReleaseLock(); }
CTexture* ManagerBlank() { return nullptr; }

constexpr CTextureLink kManagerLink{ManagerGet, ManagerLock, ManagerRelease, ManagerBlank};
CTextureLink g_link = kManagerLink;

} // namespace

CTexture* LinkGetTexture(const char* name) { return g_link.get(name); }

void LinkLockTexture(CTexture* texture) {
    if (texture != nullptr) {
        g_link.lock(texture);
    }
}

void LinkReleaseTexture(CTexture* texture) {
    if (texture != nullptr) {
        g_link.release(texture);
    }
}

CTexture* LinkBlankTexture() { return g_link.blank(); }

CTextureLink SetTextureLink(const CTextureLink* link) {
    CTextureLink previous = g_link;
    g_link = link != nullptr ? *link : kManagerLink;
    return previous;
}
