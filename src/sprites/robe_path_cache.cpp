/*
 * Keeps the last robe path built for each of two file kinds and rebuilds one only when the look or
 * the generation of the name tables has changed.
 */
#include "sprites/robe_path_cache.h"

#include "sprites/sprite_name_tables.h"
#include "sprites/ui_resource_mgr.h"

namespace {

const std::string kNoPath;

} // namespace

const std::string& CRobePathCache::GetRobePath(int ext, int job, int sex, int robeId, bool alternative) {
    const CUIResourceMgr* builder = CUIResourceMgr::GetInstance();
    if (ext < 0 || ext > 1 || builder == nullptr) {
        return kNoPath;
    }
    Slot& slot = m_slots[ext];
    const unsigned generation = GetSpriteNameTablesGeneration();
    // The generation is part of the key because a path built from earlier tables, even an empty
    // one, would otherwise be kept.
    if (slot.built && slot.generation == generation && slot.job == job && slot.sex == sex && slot.robeId == robeId &&
        slot.alternative == alternative) {
        return slot.path;
    }
    builder->GetRobePath(slot.path, ext, job, sex, robeId, alternative);
    slot.built = true;
    slot.generation = generation;
    slot.job = job;
    slot.sex = sex;
    slot.robeId = robeId;
    slot.alternative = alternative;
    return slot.path;
}
