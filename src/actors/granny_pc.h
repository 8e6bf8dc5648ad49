// A player character drawn as skeletal 3D models instead of sprite layers. It keeps the
// player character's entries, gauges and states, stores the appearance ids without
// drawing them, and always shows one fixed set of models: the main model with its
// skeleton and animations and four parts bound to that skeleton. The models are posed
// every third frame; a soft shadow is made from the model's own outline.
#pragma once

#include <string>
#include <vector>

#include "actors/3d_granny_game_actor.h"
#include "actors/granny_controls.h"
#include "actors/pc.h"
#include "platform/granny/granny.h"

class C3dGrannyModelRes;
class CTexture;

class CGrannyPc : public CPc {
public:
    static constexpr int kPartCount = 9;
    static constexpr int kShadowSize = 35;
    static constexpr int kShadowPointReserve = 4900;

    CGrannyPc();
    ~CGrannyPc() override;

    bool OnProcess() override;
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    void Render(const C3dMatrix& view) override;
    void SetActIndex(int act, int ignored, int mode) override;
    void ProcessMotion() override;
    bool ProcessCommon() override;
    void SetState(int state, int flag) override;
    void UpdateLoopFrame() override {}
    int GetAttackFrameIndex() override { return 0; }

    // The appearance is stored, never drawn.
    void SetJobSprite(int job) override;
    void SetHead(int headStyle) override { m_headStyle = headStyle; }
    void SetWeaponShield(int weapon, int shield) override {
        m_weapon = weapon;
        m_shield = shield;
    }
    void UpdateWeaponShield(int weapon, int shield) override {
        (void)weapon;
        (void)shield;
    }
    void SetAccessory1(int id) override { m_accessory[0] = id; }
    void SetAccessory2(int id) override { m_accessory[1] = id; }
    void SetAccessory3(int id) override { m_accessory[2] = id; }
    void SetShield(int item) override { (void)item; }
    void SetRobe(int robe, int keep) override {
        (void)robe;
        (void)keep;
    }
    void SetAttackSpeed(int value) override;

    // The model animation of an act index.
    static int AnimationForAct(int act);
    // The file names of the fixed model set: the main model, then parts 1 to 4.
    static std::vector<std::string> ModelNames();
    // Drops every model and its caches, then loads the fixed set.
    void LoadModels();
    // Moves the model's facing at most 16 degrees towards the actor's.
    void TurnModel();

    C3dGrannyModelRes* GetModel() const { return m_model; }
    // Parts 1-9 at 0-8.
    C3dGrannyModelRes* const* GetParts() const { return m_parts; }
    // The mesh caches of model 0 (main) and parts 1-9.
    const std::vector<S3dGrannyMeshCache>* GetCaches() const { return m_caches; }
    granny_control* GetControl(int animation) const;
    const std::vector<DWORD>& GetShadowPixels() const { return m_shadowPixels; }

    int m_animation = 0;
    float m_clock = 0.0f;
    float m_modelFacing = 0.0f;
    int m_firstFacing = 1;
    BYTE m_alpha = 255;
    int m_phase = 0;
    granny_system_clock m_granLastTime{};

protected:
    // Stores the look without the costume rules (the newer records keep the stored shield
    // layer item), then loads the fixed model set.
    void ApplyAppearance(const SPcAppearance& look, DWORD optionBits, bool newer) override;

private:
    void ReleaseModels();
    void StartAnimation(int animation, int loopCount);
    const granny_world_pose* Pose();
    void CollectShadowPoints(C3dGrannyModelRes& model, const std::vector<S3dGrannyMeshCache>& caches);
    void RebuildShadow();
    void DrawGroundShadow(const C3dMatrix& view);

    C3dGrannyModelRes* m_model = nullptr;
    granny_model_instance* m_instance = nullptr;
    C3dGrannyModelRes* m_parts[kPartCount] = {};
    // Caches of the main model (0) and the parts (1-9), one per mesh of each.
    std::vector<S3dGrannyMeshCache> m_caches[kPartCount + 1];
    SGrannyControls m_controls;
    int m_light = 0;
    std::vector<float> m_shadowPoints; // x, y pairs
    std::vector<DWORD> m_shadowPixels;
    CTexture* m_shadowTexture = nullptr; // owned
};
