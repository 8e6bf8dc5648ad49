#include "graphics/tex_mgr.h"

#include "graphics/texture.h"

CTexMgr g_TexMgr;

CTexture *CTexMgr::CreateTexture(int width, int height, int pixelKind, IDirectDrawSurface7 *source) {
    if (source != nullptr) {
        return new CTexture(width, height, pixelKind, source);
    }
    return new CTexture(width, height, pixelKind);
}
