#include "graphics/formats/texture_link.h"

namespace {

// Until the texture manager is linked in, readers run without textures.
CTexture* ManagerGet(const char* name) {
    (void)name;
    return nullptr;
}
void ManagerLock(CTexture* texture) { (void)texture; }
void ManagerRelease(CTexture* texture) { (void)texture; }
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
