// The one link from the model and effect readers to the texture manager: look a
// texture up by name, hold a lock on it, and give it back.
#pragma once

class CTexture;

struct CTextureLink {
    // The texture manager's texture for a name (its blank or 1 x 1 texture when the
    // file is missing).
    CTexture* (*get)(const char* name);
    // Raises the texture's lock count and stamps its last use.
    void (*lock)(CTexture* texture);
    // Drops one lock and hands the texture back to the manager, which deletes it
    // when no lock is left.
    void (*release)(CTexture* texture);
    // The global blank texture.
    CTexture* (*blank)();
};

// The link in use. Readers call these four; a null texture is passed through.
CTexture* LinkGetTexture(const char* name);
void LinkLockTexture(CTexture* texture);
void LinkReleaseTexture(CTexture* texture);
CTexture* LinkBlankTexture();

// Replaces the link (tests record the calls); a null argument restores the texture
// manager's link. Returns the previous link. Not for use while a load runs.
CTextureLink SetTextureLink(const CTextureLink* link);
