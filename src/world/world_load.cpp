// CWorld: loading a map, its emitters, and the thread that places the far models.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "actors/effect_maker.h"
#include "actors/sound_maker.h"
#include "app/mode_mgr.h"
#include "app/sound_mgr.h"
#include "app/wnd_proc.h"
#include "effects/particles/effect_mgr.h"
#include "foundation/error_msg.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/formats/gnd_res.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_thread.h"
#include "platform/win32/win_time.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/3d_ground15.h"
#include "world/3d_model.h"
#include "world/world.h"

namespace {

// "world에 NULL값이 들어왔습니다"
constexpr const char* kNoWorldText =
    "world\xBF\xA1 NULL\xB0\xAA\xC0\xCC \xB5\xE9\xBE\xEE\xBF\xD4\xBD\xC0\xB4\xCF\xB4\xD9";
// "attr 파일이 rsw 내에 지정되어 있지 않습니다"
constexpr const char* kNoAttrNameText = "attr \xC6\xC4\xC0\xCF\xC0\xCC rsw \xB3\xBB\xBF\xA1 \xC1\xF6\xC1\xA4\xB5\xC7"
                                        "\xBE\xEE \xC0\xD6\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9";
// "attr 파일 읽기에 실패"
constexpr const char* kNoAttrText = "attr \xC6\xC4\xC0\xCF \xC0\xD0\xB1\xE2\xBF\xA1 \xBD\xC7\xC6\xD0";
// "gnd 파일이 rsw 내에 지정되어 있지 않습니다"
constexpr const char* kNoGroundNameText = "gnd \xC6\xC4\xC0\xCF\xC0\xCC rsw \xB3\xBB\xBF\xA1 \xC1\xF6\xC1\xA4\xB5\xC7"
                                          "\xBE\xEE \xC0\xD6\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9";
// "ground에 NULL이 들어왔습니다."
constexpr const char* kNoGroundText = "ground\xBF\xA1 NULL\xC0\xCC \xB5\xE9\xBE\xEE\xBF\xD4\xBD\xC0\xB4\xCF\xB4\xD9.";
// "맵이 옛 버젼입니다"
constexpr const char* kOldMapText = "\xB8\xCA\xC0\xCC \xBF\xBE \xB9\xF6\xC1\xAF\xC0\xD4\xB4\xCF\xB4\xD9";

// The map whose effect sources the world leaves to the particle effects alone.
constexpr const char* kEffectsOnlyMap = "xmas.rsw";

C3dVector FromFloats(const float* values) { return C3dVector{values[0], values[1], values[2]}; }

float Distance(const C3dVector& a, const C3dVector& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

// Works in two halves. Up to the width check it only looks files up, so an early return leaves no
// lock, no ground and no model behind; just m_mapName has changed. After that nothing returns
// false, and each step feeds later ones: light, grid, ground, near models, quadtree, emitters,
// loader thread, player.
bool CWorld::LoadMap() {
    m_mapName[0] = '\0';
    if (gameMode != nullptr) {
        gameMode->SendMsg(MM_GET_MAP_NAME, reinterpret_cast<std::intptr_t>(&m_mapName), 0, 0, 0);
    }

    auto* worldRes = CResMgr::GetInstance().GetAs<C3dWorldRes>(m_mapName);
    if (worldRes == nullptr) {
        ErrorMsg(kNoWorldText);
        return false;
    }
    if (worldRes->GetAttrName().empty()) {
        ErrorMsg(kNoAttrNameText);
        return false;
    }
    auto* grid = CResMgr::GetInstance().GetAs<C3dAttr>(worldRes->GetAttrName().c_str());
    if (grid == nullptr) {
        ErrorMsg(kNoAttrText);
        return false;
    }
    if (worldRes->GetGroundName().empty()) {
        ErrorMsg(kNoGroundNameText);
        return false;
    }
    auto* gnd = CResMgr::GetInstance().GetAs<CGndRes>(worldRes->GetGroundName().c_str());
    if (gnd == nullptr) {
        ErrorMsg(kNoGroundText);
        return false;
    }
    // A ground file that loads but has width 0 counts as an outdated map. The test stands before
    // the first Lock, so there is nothing to undo.
    if (gnd->GetWidth() == 0) {
        ErrorMsg(kOldMapText);
        return false;
    }

    // Everything the map needs is there: the world holds its world file and grid.
    worldRes->Lock();
    m_worldRes = worldRes;
    // This pointer leads into the world resource, so it is good only while m_worldRes stays
    // locked.
    resQuadTree = worldRes->GetQuadTree();
    const std::int32_t* bounds = worldRes->GetExtent();
    if (gameMode != nullptr) {
        gameMode->SetMapBounds(bounds[2], bounds[3], bounds[0], bounds[1]);
    }
    // The three light values must be stored before the ground and the models are made:
    // BuildFromGnd, LoadModelsNear and the loader thread all read them from the world.
    lightDir = worldRes->GetLightDir();
    diffuse = FromFloats(worldRes->GetDiffuseCol());
    ambient = FromFloats(worldRes->GetAmbientCol());
    if (g_renderer != nullptr) {
        g_renderer->SetDirectionalLight(lightDir, diffuse, ambient);
    }
    grid->Lock();
    attr = grid;
    attr->SetCellSize(kAttrCellSize);

    ground = new C3dGround15;
    ground->BuildFromGnd(gnd, lightDir, diffuse, ambient);
    ground->SetAttr(attr);
    // The ground file serves only as input to BuildFromGnd. Unlike the world file and the grid it
    // is not locked, and gnd must not be used below this line.
    CResMgr::GetInstance().Unload(gnd);

    // Only x and z come from the start cell; y stays 0. Without a game mode, distances are
    // measured from the origin.
    C3dVector start{0.0f, 0.0f, 0.0f};
    if (gameMode != nullptr) {
        gameMode->CellToWorld(gameMode->m_startCellX, gameMode->m_startCellY, &start.x, &start.z);
    }
    LoadModelsNear(start);
    // The tree covers what is in `models` now, so it has to follow LoadModelsNear. Far models join
    // it later, through OnProcess.
    BuildQuadTree();
    AddMapObjects();
    ground->BuildLightGrid();
    ground->SetWater(worldRes->GetWaterLevel(), worldRes->GetWaterType(), worldRes->GetWaterAnimSpeed(),
                     static_cast<int>(worldRes->GetWavePitch()), static_cast<int>(worldRes->GetWaveSpeed()),
                     worldRes->GetWaveHeight());
    // From here until WaitForModelLoader the far list belongs to the loader, which also reads the
    // light values without a lock, so the main thread must leave both alone.
    StartModelLoader();
    CreatePlayer();
    return true;
}

// Splits the map's models by their distance from the start: near ones are created at once, far
// ones are queued with that distance for the loader. The queue holds copies of the entries, so the
// thread does not reach into the resource's list.
void CWorld::LoadModelsNear(const C3dVector& start) {
    for (C3dModel* model : models) {
        delete model;
    }
    models.clear();
    m_farModels.clear();
    const auto& entries = m_worldRes->GetModels();
    models.reserve(entries.size());
    m_lastLoadingStep = -1;
    int sum = 0;
    for (const auto& entry : entries) {
        sum += 100;
        // Percentage of entries reached, in whole numbers: with 8 entries the steps are 12, 25, 37
        // and so on up to 100. An empty list skips the loop, so there is no division by zero.
        ShowLoadingStep(sum / static_cast<int>(entries.size()));
        const float distance = Distance(entry->position, start);
        // The distance includes height: a model 200 units away on the ground and 30 up lies about
        // 202 away and is queued. Exactly 200 still counts as near.
        if (distance > kNearModelRadius) {
            m_farModels.emplace_back(distance, *entry);
            continue;
        }
        // An entry that yields no model is skipped. release() passes ownership to `models`, whose
        // raw pointers are deleted by hand.
        if (auto model = C3dModel::CreateFromEntry(*entry, lightDir, diffuse, ambient)) {
            models.push_back(model.release());
        }
    }
}

void CWorld::ShowLoadingStep(int step) {
    // Drawing a frame per model would slow the load, so repeated percentages are dropped: with 250
    // models the steps run 0, 0, 1, 1, 2. LoadModelsNear resets the last step to -1 so that a
    // first step of 0 is still drawn.
    if (step == m_lastLoadingStep) {
        return;
    }
    m_lastLoadingStep = step;
    g_windowMgr.SendMsg(UIMGR_LOADINGMSG, step, 0, 0, 0);
    // The bar shows its new step only when the windows are drawn into the frame.
    g_windowMgr.EndFrame();
    g_windowMgr.RenderWindows();
    if (g_renderer != nullptr && g_renderer->DrawFrame()) {
        g_renderer->Present(false);
    }
    // The load runs on the main thread, so waiting window messages are handled here between steps.
    PumpMessages();
}

void CWorld::AddMapObjects() {
    if (m_worldRes == nullptr) {
        return;
    }
    const bool effectsOnly = std::strcmp(m_mapName, kEffectsOnlyMap) == 0;
    CEffectMgr* effects = CEffectMgr::GetInstance();
    for (const auto& entry : m_worldRes->GetEffects()) {
        // Types the effect manager knows are launched there and get no object in the world. The
        // others become emitters in `objects`, except on the effects-only map, where they are
        // dropped. Without a manager, every source takes the second path.
        if (effects != nullptr && effects->IsRegisteredType(entry->effectId)) {
            effects->LaunchEffect(0, entry->effectId, entry->position.x, entry->position.y, entry->position.z, 0, -1);
            continue;
        }
        if (effectsOnly) {
            continue;
        }
        auto* maker = new CEffectMaker;
        maker->SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(entry.get()), 0, 0, 0);
        objects.push_back(maker);
    }
    if (effects != nullptr) {
        effects->LoadMapEffectInfo(0);
    }
    // The sound setting is read once, at load: when it is off, no sound emitters are made for this
    // map.
    if (CSoundMgr::IsEffectsOn()) {
        for (const auto& entry : m_worldRes->GetSounds()) {
            auto* maker = new CSoundMaker;
            maker->SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(entry.get()), 0, 0, 0);
            objects.push_back(maker);
        }
    }
}

void CWorld::StartModelLoader() {
    m_loaderThread = CreateThread(nullptr, 0, ModelLoaderThread, this, 0, nullptr);
    // Without a thread the same function runs right here and returns when the far models are done.
    // The wait then finds no handle and just clears the queue; the models still reach the world
    // through m_loadedModels.
    if (m_loaderThread == nullptr) {
        ModelLoaderThread(this);
        WaitForModelLoader();
    }
}

void CWorld::WaitForModelLoader() {
    if (m_loaderThread != nullptr) {
        // The loader has no early exit, so this can last until the whole queue is placed. The
        // queue may be cleared only afterwards, as the thread walks it by reference. A second call
        // finds a null handle and does not wait.
        WaitForSingleObject(m_loaderThread, INFINITE);
        CloseHandle(m_loaderThread);
        m_loaderThread = nullptr;
    }
    // The models it finished stay for the next tick (or for OnExit to delete).
    m_farModels.clear();
}

DWORD ModelLoaderThread(void* parameter) {
    auto* world = static_cast<CWorld*>(parameter);
    // Sorting happens on the loader's side, so it costs the main thread nothing when a thread is
    // running. Models at equal distance keep the order of the file.
    std::stable_sort(world->m_farModels.begin(), world->m_farModels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, entry] : world->m_farModels) {
        (void)distance;
        auto model = C3dModel::CreateFromEntry(entry, world->lightDir, world->diffuse, world->ambient);
        if (model == nullptr) {
            continue;
        }
        {
            // The lock covers only the hand-over. The slow creation above runs outside it, so the
            // main thread is not held up while a model loads.
            std::lock_guard<std::mutex> guard(world->m_loadedLock);
            world->m_loadedModels.push_back(model.release());
        }
        // Raised after the model is in the list, so the count can lag behind the list for a moment
        // but does not announce a model that has yet to be added.
        ++world->pendingModelCount;
        // Gives the rest of the time slice to another ready thread of the same priority, such as
        // the main thread.
        Sleep(0);
    }
    return 0;
}
