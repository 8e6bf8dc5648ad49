/*
 * A button that keeps one texture name per look and draws the matching texture directly at its own
 * position after rendering. SetTextureName checks a texture when the name is set, but OnPostRender
 * looks it up by name again on every draw, so no texture pointer is held. NameForState links the
 * two, choosing the name from the disabled flag, the mouse state and the toggle.
 */
#include "ui/controls/ui_texture_button.h"

#include <algorithm>

#include "foundation/res_mgr.h"
#include "graphics/draw_2d.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/client_info.h"

namespace {

constexpr DWORD kOpaqueWhite = 0xFFFFFFFF;

} // namespace

UITextureButton::UITextureButton() = default;

UITextureButton::~UITextureButton() = default;

// A refused name returns false and changes nothing. A look outside 0 to 3 still counts towards the
// largest size and returns true, but no name is stored.
bool UITextureButton::SetTextureName(const char* name, int look) {
    if (g_clientInfo.ServiceType != 0 || name == nullptr || !CResMgr::GetInstance().IsExist(name)) {
        return false;
    }
    CTexture* texture = g_TexMgr.GetTexture(name, 0);
    if (texture == nullptr) {
        return false;
    }
    m_largestWidth = std::max(m_largestWidth, texture->GetImageWidth());
    m_largestHeight = std::max(m_largestHeight, texture->GetImageHeight());
    if (look >= LOOK_NORMAL && look <= LOOK_DISABLED) {
        m_names[look] = name;
    }
    return true;
}

const std::string& UITextureButton::GetTextureName(int look) const {
    // The function returns a reference, so the empty result must outlive the call.
    static const std::string kNone;
    return look >= LOOK_NORMAL && look <= LOOK_DISABLED ? m_names[look] : kNone;
}

// The disabled look wins only when it has a name; otherwise a disabled button is drawn by its
// state. The toggle shows only in the normal state, so a toggled-on button under the mouse still
// uses the hover look.
const std::string& UITextureButton::NameForState() const {
    static const std::string kNone;
    if (m_disabled != 0 && !m_names[LOOK_DISABLED].empty()) {
        return m_names[LOOK_DISABLED];
    }
    switch (m_state) {
    case STATE_NORMAL: return m_toggleMode != 0 && m_toggled != 0 ? m_names[LOOK_PRESSED] : m_names[LOOK_NORMAL];
    case STATE_HOVER: return m_names[LOOK_HOVER];
    case STATE_PRESSED: return m_names[LOOK_PRESSED];
    default: return kNone;
    }
}

void UITextureButton::OnDraw() {}

void UITextureButton::OnLBtnUp(int x, int y) {
    // The flip comes before the base handler, so whatever that handler sets off already sees the
    // new toggle value.
    if (m_disabled == 0 && HoldsCapture() && Contains(x, y) && m_toggleMode != 0) {
        m_toggled = m_toggled != 0 ? 0 : 1;
    }
    UIButton::OnLBtnUp(x, y);
}

void UITextureButton::OnPostRender() {
    CTexture* texture = g_TexMgr.GetTexture(NameForState().c_str(), 0);
    // A missing texture is replaced by the blank one, because its image size is read below.
    if (texture == nullptr) {
        texture = &g_BlankTexture;
    }
    DrawTexImage2D(static_cast<float>(m_x), static_cast<float>(m_y), static_cast<float>(texture->GetImageWidth()),
                   static_cast<float>(texture->GetImageHeight()), kOpaqueWhite, texture);
}
