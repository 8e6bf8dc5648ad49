/*
 * Makes copies of a character that hold the pose it had at that moment and fade out. The
 * constructor takes over look, place and state once, so later changes to the source do not reach
 * the copy; messages then set its tint and fade step. OnProcess lowers the alpha in the top byte
 * of m_color and returns false when less than one step is left. The two derived kinds differ in
 * timing, tint or drawing.
 */
#include "actors/blur_pc.h"

#include "graphics/renderer.h"
#include "locale/client_info.h"
#include "locale/service_type_rules.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

constexpr int kHalluEffect = 793;
constexpr int kHalluWholeFrames = 105;
constexpr int kHalluEffectFrame = 109;
// Option bits 1, 2 and 6 hide a character.
constexpr DWORD kHidingBits = 0x2 | 0x4 | 0x40;

} // namespace

CBlurPC::CBlurPC(CPc& source) {
    TakeSourceLook(*this, source);
    m_headPalette = source.m_headPalette;
    m_headPaletteName = source.m_headPaletteName;
    SetLayerSprs(source.GetLayerSprNames());
    SetLayerActs(source.GetLayerActNames());
    m_imfName = source.m_imfName;
    m_guildId = source.GetGuildId();
    // Sharing the source's id makes the id checks in Render treat the copy like the source.
    m_id = source.m_id;
    m_useCustomPalette = 0;
}

void TakeSourceLook(CGameActor& copy, CGameActor& source) {
    copy.m_isVisible = 1;
    copy.m_hasShadow = 0;
    copy.m_motionStartTime = timeGetTime();
    copy.m_sex = source.m_sex;
    copy.SetJob(source.GetDisplayJob());
    copy.SetCostumeFlag(source.m_ridingCostume);
    copy.SetForcedBody(source.GetBodyOverride());
    copy.m_pos = source.m_pos;
    copy.m_screenScale = source.m_screenScale;
    copy.m_xOffset = source.m_xOffset;
    copy.m_scale = source.m_scale;
    copy.m_baseAction = source.m_baseAction;
    copy.m_curAction = source.m_curAction;
    copy.m_curFrame = source.m_curFrame;
    if (const char* act = source.GetActName(); act != nullptr && act[0] != '\0') {
        copy.SetAction(act);
    }
    copy.m_isOnTop = source.m_isOnTop;
    copy.m_depthBias = source.m_depthBias;
    copy.m_isLying = source.m_isLying;
    copy.m_useColorOverride = source.m_useColorOverride;
    copy.m_rotation = source.m_rotation;
    copy.m_effectState = source.m_effectState;
}

bool HandleAfterimageMsg(CGameActor& copy, SAfterimageFade& fade, std::int64_t message, std::int64_t a1,
                         std::int64_t a2, std::int64_t a3) {
    if ((message >> 32) != 0) {
        return false;
    }
    switch (message) {
    case AM_AFTERIMAGE_TINT:
        copy.SetColor(180, static_cast<int>(a1), static_cast<int>(a2), static_cast<int>(a3));
        fade.step = SAfterimageFade::kAlphaStep8;
        return true;
    case AM_AFTERIMAGE_ALPHA:
        // The mask lowers alpha and leaves the colour alone: a1 = 0x80 gives 0x80FFFFFF, which
        // turns 0xFF alpha into 0x80. As an AND it can clear alpha bits but not set them.
        copy.m_color &= static_cast<DWORD>(a1) * 0x1000000u + 0xFFFFFFu;
        fade.step = static_cast<DWORD>(a2) * 0x1000000u;
        return true;
    case AM_AFTERIMAGE_SET: fade.storedValue = static_cast<int>(a1); return true;
    case AM_AFTERIMAGE_END: copy.m_isMotionFrozen = 1; return true;
    default: return false;
    }
}

bool IsHiddenCopy(const CGameActor& copy) { return (copy.m_effectState & kHidingBits) != 0; }

bool StepHallucination(CGameActor& copy, int& frameCount, DWORD fadeStep) {
    const int n = frameCount;
    frameCount = n + 1;
    // Tested before the subtraction below, as m_color is unsigned and would wrap round to a high
    // alpha.
    if (copy.m_color < fadeStep) {
        return false;
    }
    if (n == kHalluEffectFrame) {
        copy.LaunchEffect(kHalluEffect, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Counting from 0, the first step falls on call 108, the first multiple of 4 above 105, and
    // then on every fourth call. The effect above starts on call 110, when n is 109.
    if (n + 1 > kHalluWholeFrames && (n + 1) % 4 == 0) {
        copy.m_color -= fadeStep;
    }
    return true;
}

bool CBlurPC::OnProcess() {
    // The step sits in the top byte, so the compare is about alpha: 0x03FFFFFF is below a step of
    // 0x04000000, and the copy ends. A step of 0 never ends it.
    if (m_color < m_fade.step) {
        return false;
    }
    m_color -= m_fade.step;
    return true;
}

int CBlurPC::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                     std::int64_t a4) {
    if (HandleAfterimageMsg(*this, m_fade, message, a1, a2, a3)) {
        return 0;
    }
    return CPc::SendMsg(sender, message, a1, a2, a3, a4);
}

void CBlurPC::Render(const C3dMatrix& view) {
    if (IsHiddenCopy(*this)) {
        return;
    }
    if (m_isVisible == 0 || m_isShown == 0) {
        UpdateScreenPos(view);
        return;
    }
    // Under service type 4 the copy of an admin is drawn only on that admin's own client.
    if (g_clientInfo.ServiceType == 4 && IsAdminAid(static_cast<DWORD>(m_id)) && m_id != g_gameState.m_accountId) {
        return;
    }
    if (m_state != 6 && m_state != ACTOR_DEAD) {
        DrawShadow(view, m_scale);
    }
    if (IsSpecialActorId(static_cast<unsigned>(m_id))) {
        RenderBodyOnly(view);
    } else if (m_plainRender != 0) {
        DrawBody(view, false);
    } else {
        RenderLayers(view, 0);
    }
}

CHalluPC::CHalluPC(CPc& source) : CBlurPC(source) { m_notPickable = 1; }

bool CHalluPC::OnProcess() { return StepHallucination(*this, m_frameCount, m_fade.step); }

CHalluPC2::CHalluPC2(CPc& source) : CBlurPC(source) {}

bool CHalluPC2::OnProcess() {
    ++m_frameCount;
    return CBlurPC::OnProcess();
}

int CHalluPC2::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                       std::int64_t a4) {
    // Caught before the base class, which would use the sender's colour; this kind has its own
    // fixed tint, and a1 to a3 go unused.
    if (message == AM_AFTERIMAGE_TINT) {
        SetColor(180, 255, 55, 55);
        m_fade.step = SAfterimageFade::kAlphaStep8;
        return 0;
    }
    return CBlurPC::SendMsg(sender, message, a1, a2, a3, a4);
}

void CHalluPC2::Render(const C3dMatrix& view) {
    if (IsHiddenCopy(*this)) {
        return;
    }
    if (m_isVisible == 0 || m_isShown == 0) {
        UpdateScreenPos(view);
        return;
    }
    // Unlike the base class, this draws no shadow first and makes no check of admin or special
    // ids.
    RenderLayers(view, 0);
}
