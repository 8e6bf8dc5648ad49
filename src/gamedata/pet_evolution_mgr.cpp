/*
 * Fills the recipe map and the auto-feeding list of a single manager by running a Lua data file,
 * then answers lookups from them. The script calls two registered functions, which check their
 * arguments and pass the values on through g_instance, so that pointer has to be set before the
 * file runs. CreateInstance keeps this order and takes the manager down again when the load fails.
 * The public lookups are const and hand out copies or plain values, so callers never hold a
 * reference into the tables.
 */
#include "gamedata/pet_evolution_mgr.h"

#include <lua.hpp>

#include <algorithm>

#include "foundation/n_temp_string.h"
#include "foundation/singleton_instance.h"
#include "gamedata/lua_data_loader.h"
#include "state/game_state.h"

namespace {

CPetEvolutionMgr* g_instance = nullptr;

// One text for each argument, in argument order. LuaInsertEvolutionRecipe picks by argument number
// less one, so a bad third argument gives entry 2; the array has to grow along with n there.
constexpr const char* kRecipeArgumentErrors[] = {
    "argment 1st is must number",
    "argment 2nd is must number",
    "argment 3th is must number",
    "argment 4th is must number",
};

// InsertEvolutionRecipeLGU(pet egg, evolved egg, material item, material count)
int LuaInsertEvolutionRecipe(lua_State* state) {
    constexpr int n = 4;
    for (int argument = 1; argument <= n; ++argument) {
        if (!LuaDataIsNumber(state, argument, n)) {
            return LuaDataAnswer(state, false, kRecipeArgumentErrors[argument - 1]);
        }
    }
    const std::int32_t petEgg = LuaDataInt(state, 1, n);
    const std::int32_t evolvedEgg = LuaDataInt(state, 2, n);
    const std::int32_t material = LuaDataInt(state, 3, n);
    const std::int32_t count = LuaDataInt(state, 4, n);
    // Every check comes before the insertion, so a refused row leaves the tables as they were.
    if (!CGameState::IsPetEggItem(petEgg)) {
        return LuaDataAnswer(state, false, FormatTempString("PetEgg Item %d not found or not petegg", petEgg));
    }
    if (!CGameState::IsPetEggItem(evolvedEgg)) {
        return LuaDataAnswer(state, false,
                             FormatTempString("Revolutuion PetEgg Item %d not found or not petegg", evolvedEgg));
    }
    // InsertRecipe takes the count as it is given; this test is what keeps a zero or negative
    // count out of the recipes the script loads.
    if (count <= 0) {
        return LuaDataAnswer(state, false, FormatTempString("Material Item Cnt %d Error", count));
    }
    // Without a manager the row is still checked and answered as good, but nothing is stored.
    if (g_instance != nullptr) {
        const CPetEvolutionMgr::lcResult result = g_instance->InsertRecipe(petEgg, evolvedEgg, material, count);
        if (!result.ok) {
            return LuaDataAnswer(state, false, FormatTempString("InsertRecipe : %s", result.text));
        }
    }
    return LuaDataAnswer(state, true, "good");
}

// InsertPetAutoFeeding(pet egg)
int LuaInsertPetAutoFeeding(lua_State* state) {
    constexpr int n = 1;
    if (!LuaDataIsNumber(state, 1, n)) {
        return LuaDataAnswer(state, false, "argment 1st is must number");
    }
    const std::int32_t petEgg = LuaDataInt(state, 1, n);
    if (!CGameState::IsPetEggItem(petEgg)) {
        return LuaDataAnswer(state, false, FormatTempString("PetEgg Item %d not found or not petegg", petEgg));
    }
    if (g_instance != nullptr) {
        const CPetEvolutionMgr::lcResult result = g_instance->InsertAutoFeedingPet(petEgg);
        if (!result.ok) {
            return LuaDataAnswer(state, false, FormatTempString("InsertPetAutoFeeding : %s", result.text));
        }
    }
    return LuaDataAnswer(state, true, "good");
}

} // namespace

CPetEvolutionMgr::CPetEvolutionMgr() : m_ok(true) {}

CPetEvolutionMgr::~CPetEvolutionMgr() = default;

// The pointer is set before the load because the Lua functions reach the manager only through it.
// When no instance could be made, the early return leaves an existing manager alone: it is neither
// loaded a second time nor destroyed.
bool CPetEvolutionMgr::CreateInstance() {
    if (!CreateSingletonInstance(g_instance)) {
        return false;
    }
    if (!g_instance->LoadPetEvolution()) {
        DestroyInstance();
        return false;
    }
    return true;
}

void CPetEvolutionMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CPetEvolutionMgr* CPetEvolutionMgr::GetInstance() { return g_instance; }

// The tables are not cleared first. Running the same file again on a filled manager would
// therefore meet the duplicate refusals of InsertRecipe and InsertAutoFeedingPet.
bool CPetEvolutionMgr::LoadPetEvolution() {
    return LoadLuaDataFile(
        "system\\PetEvolutionCln.lub", "CPetEvolutionMgr",
        {{"InsertEvolutionRecipeLGU", LuaInsertEvolutionRecipe}, {"InsertPetAutoFeeding", LuaInsertPetAutoFeeding}},
        LuaDataErrorForm::Formatted);
}

CPetEvolutionMgr::lcResult CPetEvolutionMgr::InsertRecipe(std::int32_t petEggId, std::int32_t evolvedPetEggId,
                                                          std::int32_t materialId, std::int32_t count) {
    // This creates an empty list for a new egg, but the same call then adds its first recipe, so
    // an egg found in the map has at least one recipe.
    std::vector<lcRecipe>& recipes = m_recipes[petEggId];
    auto recipe = std::find_if(recipes.begin(), recipes.end(),
                               [&](const lcRecipe& r) { return r.m_evolvedPetEggId == evolvedPetEggId; });
    // Each call carries one material. Calls for eggs (1, 2) with materials 10 and 11 make one
    // recipe of two materials; a call for (1, 3) then starts a second recipe under egg 1.
    if (recipe == recipes.end()) {
        recipes.push_back({evolvedPetEggId, {{materialId, count}}});
        return {true, "good"};
    }
    std::vector<lcMaterial>& materials = recipe->m_materials;
    // Counts are not added up: after material 10 with count 2, a row for 10 with count 3 is
    // refused and the count stays 2.
    if (std::any_of(materials.begin(), materials.end(),
                    [&](const lcMaterial& m) { return m.m_itemId == materialId; })) {
        return {false, "duplicate material ITID"};
    }
    materials.push_back({materialId, count});
    return {true, "good"};
}

CPetEvolutionMgr::lcResult CPetEvolutionMgr::InsertAutoFeedingPet(std::int32_t petEggId) {
    if (IsAutoFeedingPet(petEggId)) {
        return {false, "PetEggITID already exist in AutoFeedingPetList"};
    }
    m_autoFeedingPets.push_back(petEggId);
    return {true, "good"};
}

bool CPetEvolutionMgr::GetEvolutionList(std::int32_t petEggId, std::vector<std::int32_t>& evolvedPetEggIds) const {
    // Cleared before the lookup, so a miss cannot leave the results of an earlier call in the
    // caller's vector.
    evolvedPetEggIds.clear();
    auto it = m_recipes.find(petEggId);
    if (it == m_recipes.end()) {
        return false;
    }
    for (const lcRecipe& recipe : it->second) {
        evolvedPetEggIds.push_back(recipe.m_evolvedPetEggId);
    }
    return true;
}

bool CPetEvolutionMgr::GetRecipeMaterials(std::int32_t petEggId, std::int32_t evolvedPetEggId,
                                          std::vector<lcMaterial>& materials) const {
    const lcRecipe* recipe = FindRecipe(petEggId, evolvedPetEggId);
    if (recipe == nullptr) {
        materials.clear();
        return false;
    }
    materials = recipe->m_materials;
    return true;
}

CPetEvolutionMgr::lcRecipeLookup CPetEvolutionMgr::GetRecipe(std::int32_t petEggId,
                                                             std::int32_t evolvedPetEggId) const {
    lcRecipeLookup lookup;
    lookup.found = GetRecipeMaterials(petEggId, evolvedPetEggId, lookup.materials);
    return lookup;
}

// A linear scan. InsertAutoFeedingPet runs it before each addition, which is what keeps the list
// free of repeats.
bool CPetEvolutionMgr::IsAutoFeedingPet(std::int32_t petEggId) const {
    return std::find(m_autoFeedingPets.begin(), m_autoFeedingPets.end(), petEggId) != m_autoFeedingPets.end();
}

// The pointer leads into a vector held by m_recipes, and a later InsertRecipe for the same egg may
// move its elements. Use it at once, as GetRecipeMaterials does by copying the materials out.
const CPetEvolutionMgr::lcRecipe* CPetEvolutionMgr::FindRecipe(std::int32_t petEggId,
                                                               std::int32_t evolvedPetEggId) const {
    auto it = m_recipes.find(petEggId);
    if (it == m_recipes.end()) {
        return nullptr;
    }
    for (const lcRecipe& recipe : it->second) {
        if (recipe.m_evolvedPetEggId == evolvedPetEggId) {
            return &recipe;
        }
    }
    return nullptr;
}
