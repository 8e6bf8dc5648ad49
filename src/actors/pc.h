// A player character drawn as a stack of sprite layers: body, head, three accessories,
// weapon, weapon glow and shield, plus a robe drawn before or after the body. It keeps
// the appearance ids the server sends, builds each layer's action and sprite from them
// through the sprite-path builder, and draws the layers in the order of its layer-order
// table with their anchors, depth biases, palettes and the actor's render effects.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "sprites/robe_path_cache.h"

class CActRes;
class CImfRes;
class CMsgEffect;
class CSprRes;
class UIPcGage;
struct CActMotion;

// The look of a player character as the entry messages carry it.
struct SPcAppearance {
    std::int32_t job = 0;
    std::int32_t sex = 0;
    std::int32_t headStyle = 0;
    std::int32_t weapon = 0;
    std::int32_t shield = 0;
    std::int32_t accessory1 = 0;
    std::int32_t accessory2 = 0;
    std::int32_t accessory3 = 0;
    std::int32_t shieldItem = 0;
    std::int32_t headPalette = 0;
    std::int32_t bodyPalette = 0;
    std::int32_t robe = 0;
    std::int32_t bodyStyle = 0;
    std::int32_t entryValue = 0;
};

// The entry records of player characters: the actor's record followed by the look.
struct SPcEntryRecord {
    SActorEntryRecord entry;
    SPcAppearance look;
};
struct SPcMoveEntryRecord {
    SActorMoveEntryRecord entry;
    SPcAppearance look;
};

// The actor messages of the newer entry records.
enum {
    AM_ENTRY_PC = 121,
    AM_ENTRY_PC_STAND = 124,
    AM_SET_RANK_VALUE = 114,
    AM_REFRESH_LOOK_ALT = 136,
};

// The eight layers drawn for one direction, action and frame, in drawing order. A layer
// table that names neither the head nor the body there draws them in the usual order.
std::array<int, 8> GetLayerDrawOrder(const CImfRes* table, int direction, int action, int frame);

class CPc : public CGameActor {
public:
    enum Layer { kBody, kHead, kAccessory1, kAccessory2, kAccessory3, kWeapon, kGlow, kShield, kLayerCount = 9 };

    CPc();
    // Unlocks every layer resource and hands the gauge to the window manager.
    ~CPc() override;

    bool OnProcess() override;
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    void Render(const C3dMatrix& view) override;
    bool ProcessCommon() override;
    void SetState(int state, int flag) override;
    void SetNpcJob(int job, int sex, int extra) override;

    // The appearance slots; the whole appearance is a player character's alone. The older
    // entries give the look alone (their option word chooses the costume sprite), the newer
    // ones add the costume rules.
    void SetPcAppearance(const SPcAppearance& look, DWORD optionBits);
    void SetPcAppearanceOld(const SPcAppearance& look, DWORD optionBits);
    void SetJobSprite(int job) override;
    void SetHead(int headStyle) override;
    void SetWeaponShield(int weapon, int shield) override;
    void UpdateWeaponShield(int weapon, int shield) override;
    void SetAccessory1(int id) override { SetAccessory(kAccessory1, id); }
    void SetAccessory2(int id) override { SetAccessory(kAccessory2, id); }
    void SetAccessory3(int id) override { SetAccessory(kAccessory3, id); }
    void SetShield(int item) override;
    // The extra appearance value (not drawn).
    void SetAppearanceExtra(int value) override { m_auxValue = value; }
    void UpdateImfName();
    void UpdateHeadSprite() override;
    void UpdateHeadPalette() override;
    void UpdateBodyPalette() override;
    void SetBodyPalette(int palette) override;
    void SetHeadPalette(int palette) override;
    long long GetHandItems() override;
    void SetAttackSpeed(int value) override;
    // A negative marker shows the lasting emotion 34 above the character; any other takes
    // the lasting emotion away.
    void SetSignedMarker(int value);
    void SetSignedMarkerEx(int value, int value2) override;
    void SetRobe(int robe, int keep) override;
    void SetBodyVariant(int style, int refresh) override;
    void SetCostumeFlag(int flag) override;

    // Layer resources: the account rule, then the resource manager; the old one is unlocked.
    CActRes* SetLayerAct(int layer, const std::string& name);
    CSprRes* SetLayerSpr(int layer, const std::string& name);
    void SetLayerActs(const std::vector<std::string>& names);
    void SetLayerSprs(const std::vector<std::string>& names);
    std::string GetLayerActName(int layer) const;
    std::string GetLayerSprName(int layer) const;
    std::vector<std::string> GetLayerActNames() const;
    std::vector<std::string> GetLayerSprNames() const;
    // Null for an index outside the layers.
    CActRes* GetLayerAct(int layer) const;
    CSprRes* GetLayerSpr(int layer) const;

    // Drawing.
    void RenderLayers(const C3dMatrix& view, int translucentWeapon);
    void RenderBodyOnly(const C3dMatrix& view);
    void RenderDisguised(const C3dMatrix& view);
    void RenderRobe(const C3dMatrix& view, int onTop);
    bool IsRobeOnTop();
    void UpdateDisguiseMarker(bool disguised);

    // The motion a layer shows in the current act and frame; some jobs' head and accessory
    // layers take frame 0 of another act (`replacedAct`, else -1) in a few frames.
    const CActMotion* GetLayerMotion(int layer, const CActRes& act, int* replacedAct) const;
    // Raises both depths of a layer's quad by its bias at the camera's distance.
    void BiasLayerDepth(int layer, CSpriteQuad& quad) const;

    // Weapon look of two hand items and the per-job adjustment of a weapon class.
    static int GetDualWieldViewType(int right, int left);
    int AdjustWeaponViewType(int kind) const;
    bool IsDisguised() const { return GetBodyOverride() > 0; }
    // The sprite job of the body for a job under these option bits.
    int SpriteJobFor(int job, DWORD optionBits) const;
    // The layer-order table of the stored name, held while the name stays.
    CImfRes* GetLayerOrderTable();

    // Counts the drawn frames in which a logic tick passed and, at each half stride of the
    // kind (12 such frames for kind 1, 7 for kind 2), leaves a left or right footprint
    // where the character stood at the previous one, turned by the way it walked.
    void UpdateFootprints(int kind);

    CMsgEffect* GetDisguiseMarker() const { return m_disguiseMarker; }
    UIPcGage* GetHpGauge() const { return m_hpGauge; }

    // The appearance.
    std::string m_imfName;
    std::string m_headPaletteName;
    int m_markerValue = 0;
    int m_markerValue2 = 0;
    int m_headDir = 0;
    int m_headStyle = 0;
    int m_headPalette = 0;
    int m_weapon = 0;
    int m_shield = 0;
    int m_accessory[3] = {0, 0, 0};
    int m_shieldItem = 0;
    int m_auxValue = 0;
    // The footprints: the half strides counted, where the last one was left, and the level
    // above which the second kind shows.
    int m_footstepCount = 0;
    C3dVector m_lastFootstepPos{0.0f, 0.0f, 0.0f};
    std::uint8_t m_footprintLevel = 0;
    int m_plainRender = 0;
    int m_rankValues[2] = {0, 0};
    int m_robe = -1;
    int m_bodyBlend = -1;
    int m_bodyClipX = -1;
    int m_bodyClipY = -1;
    int m_bodyPalette = 0;
    int m_bodyStyle = 0;
    int m_sentJob = 0;
    std::map<int, std::string> m_names;

protected:
    // Stores the look and builds the layers; the newer records derive the shield layer item
    // and leave weapon and shield to costumes. The option bits choose the sprite job.
    virtual void ApplyAppearance(const SPcAppearance& look, DWORD optionBits, bool newer);

private:
    std::optional<std::string> LayerFile(int layer, const std::string& name, const char* extension) const;
    template <class T>
    T* ReplaceLayerRes(std::vector<T*>& slots, int layer, const std::string& name, const char* extension);
    // One layer's quad waiting for its accessory pass.
    struct SQueuedLayer;
    struct SDrawState;

    void SetAccessory(int layer, int id);
    void SetLayerNames(int layer, const std::string& act, const std::string& spr);
    bool IsStaffAccount() const;
    void ShowHpGauge(std::int64_t hp, std::int64_t maxHp);
    void PlaceHpGauge();
    void RefreshLook();
    bool HandleEntry(std::int64_t message, std::int64_t a1, std::int64_t a2);
    void ChooseAttack(int state);
    int PlayerBaseAct(int state) const;
    void KeepCameraInReach();

    // Drawing helpers.
    bool UsesMountBodyOffset(int layer) const;
    int GetMountBodyOffset(const CActMotion& headMotion);
    void ApplyLayerEffects(int layer, CSpriteQuad& quad, int& flags, const DWORD* palette);
    void DrawWithOverlays(const CSpriteQuad& quad, const DWORD* palette, int flags);
    bool DrawLayer(int layer, SDrawState& state, const C3dMatrix& view);
    const DWORD* LayerPalette(int layer, const CSprRes& spr);
    void LoadRobe(int ext, std::string& name);

    CMsgEffect* m_disguiseMarker = nullptr;
    UIPcGage* m_hpGauge = nullptr;
    std::vector<CSprRes*> m_layerSpr;
    std::vector<CActRes*> m_layerAct;
    // The layer-order table and the robe's files, held per look instead of by name per frame.
    CImfRes* m_imf = nullptr;
    std::string m_imfLoaded;
    CRobePathCache m_robePaths;
    CActRes* m_robeAct = nullptr;
    CSprRes* m_robeSpr = nullptr;
    std::string m_robeActName;
    std::string m_robeSprName;
    int m_auraCounter = 0;
    int m_weaponToggle = 0;
    int m_translucentWeapon = 0;
};
