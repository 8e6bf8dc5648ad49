#include "graphics/formats/texture_link.h"

#include "graphics/tex_mgr.h"
#include "graphics/texture.h"

namespace {

// The texture manager's name cache: a given-back texture drops its lock and goes back
// to the manager, which deletes it when no lock is left.
CTexture* ManagerGet(const char* name) { return g_TexMgr.GetTexture(name, 0); }
void ManagerLock(CTexture* texture) { texture->AddLock(); }
void ManagerRelease(CTexture* texture) {
    texture->ReleaseLock();
    g_TexMgr.Remove(texture);
}
CTexture* ManagerBlank() { return &g_BlankTexture; }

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
