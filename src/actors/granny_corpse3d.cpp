/*
 * Takes the model from the resource manager, locks it, makes an instance of its own and starts the
 * death animation once. OnProcess counts steps, lowers the alpha and ends the object, while Render
 * moves the animation clock and draws, so the fade follows steps and the movement follows real
 * time.
 */
#include "actors/granny_corpse3d.h"

#include <algorithm>
#include <cmath>

#include "foundation/res_mgr.h"
#include "graphics/formats/3d_granny_model_res.h"

namespace {

constexpr int kDeathAnimation = 3;

} // namespace

CGrannyCorpse3d::CGrannyCorpse3d(const char* modelName) : m_modelName(modelName != nullptr ? modelName : "") {
    m_model = CResMgr::GetInstance().GetAs<C3dGrannyModelRes>(m_modelName.c_str());
    if (m_model != nullptr) {
        m_model->Lock();
        m_instance = m_model->GetFirstModel() != nullptr ? GrannyInstantiateModel(m_model->GetFirstModel()) : nullptr;
        const int meshes = std::min(m_model->GetMeshCount(), C3dGrannyGameActor::kMaxMeshes);
        m_meshCaches.resize(static_cast<std::size_t>(meshes));
        for (int i = 0; i < meshes; ++i) {
            m_meshCaches[static_cast<std::size_t>(i)].deformed.assign(
                static_cast<std::size_t>(std::max(m_model->GetVertexCount(i), 0)) * 3, granny_pnt332_vertex{});
        }
    }
    // Both stamps start equal, so the first Render counts only the time since construction.
    GrannyGetSystemSeconds(&m_granLastTime);
    m_granTime = m_granLastTime;
    if (m_model != nullptr && m_instance != nullptr) {
        m_control = m_model->PlayAnimation(kDeathAnimation, m_instance, nullptr, 1);
    }
}

// The control goes first, then the instance it plays on, then the lock on the model both came
// from.
CGrannyCorpse3d::~CGrannyCorpse3d() {
    if (m_control != nullptr) {
        GrannyFreeControl(m_control);
    }
    if (m_instance != nullptr) {
        GrannyFreeModelInstance(m_instance);
    }
    if (m_model != nullptr) {
        m_model->Unlock();
    }
}

bool CGrannyCorpse3d::OnProcess() {
    const int n = m_frameCount;
    if (n >= kOpaqueSteps) {
        // Step 356 gives 88 - 356 = -268, which masks to 244; step 600 gives -512, which masks to
        // 0. The 88 and the two step limits belong together.
        m_alpha = static_cast<BYTE>((88 - n) & 0xFF);
    }
    m_frameCount = n + 1;
    return n <= kLastStep;
}

void CGrannyCorpse3d::Render(const C3dMatrix& view) {
    if (m_model == nullptr) {
        return;
    }
    GrannyGetSystemSeconds(&m_granTime);
    // The animation runs at twice real time.
    m_clock += 2.0f * GrannyGetSecondsElapsed(&m_granLastTime, &m_granTime);
    m_granLastTime = m_granTime;
    const granny_world_pose* pose = m_model->SamplePose(m_clock, m_instance);
    const C3dMatrix world = Make3dGrannyWorld(m_modelName, m_modelFacing, m_pos);
    C3dMatrix worldView;
    worldView.Multiply(world, view);
    C3dVector light = view.TransformDirection(C3dVector{0.0f, -300.0f, 0.0f});
    const float length = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
    if (length > 0.0f) {
        light = C3dVector{light.x / length, light.y / length, light.z / length};
    }
    Draw3dGrannyModel(*m_model, pose, worldView, S3dGrannyLight{light, true, m_alpha}, m_meshCaches, nullptr, &m_light);
}
