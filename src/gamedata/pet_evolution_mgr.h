// The pet tables of "system\PetEvolutionCln.lub": which pet egg evolves into which other
// egg for which materials, and the eggs whose pets may be fed automatically. Filled once
// when the manager is made; read by the pet windows and the item packets.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class CPetEvolutionMgr {
public:
    struct lcMaterial {
        std::int32_t m_itemId = 0;
        std::int32_t m_count = 0;

        bool operator==(const lcMaterial&) const = default;
    };

    struct lcRecipe {
        std::int32_t m_evolvedPetEggId = 0;
        std::vector<lcMaterial> m_materials; // in load order
    };

    // What a recipe lookup answers: whether the pair has a recipe, and its materials.
    struct lcRecipeLookup {
        bool found = false;
        std::vector<lcMaterial> materials;
    };

    // What an insertion answers: success, or the reason it stored nothing.
    struct lcResult {
        bool ok;
        const char* text;
    };

    CPetEvolutionMgr();
    virtual ~CPetEvolutionMgr();

    // Makes the manager and loads the file; false (and no manager) when one exists
    // already or the load fails.
    static bool CreateInstance();
    static void DestroyInstance();
    static CPetEvolutionMgr* GetInstance();

    // Runs the data file; true only when its "main" reports success.
    bool LoadPetEvolution();

    // Adds one material to the recipe of the two eggs; a recipe keeps the place of its
    // first material. A material already in the recipe is refused.
    lcResult InsertRecipe(std::int32_t petEggId, std::int32_t evolvedPetEggId, std::int32_t materialId,
                          std::int32_t count);
    // An egg already on the list is refused.
    lcResult InsertAutoFeedingPet(std::int32_t petEggId);

    // The evolved eggs of the egg's recipes in order; false and empty when it has none.
    bool GetEvolutionList(std::int32_t petEggId, std::vector<std::int32_t>& evolvedPetEggIds) const;
    // The materials of one recipe; false and empty when there is no such recipe.
    bool GetRecipeMaterials(std::int32_t petEggId, std::int32_t evolvedPetEggId,
                            std::vector<lcMaterial>& materials) const;
    // The recipe of the pair, as the evolution window asks for it.
    lcRecipeLookup GetRecipe(std::int32_t petEggId, std::int32_t evolvedPetEggId) const;
    bool IsAutoFeedingPet(std::int32_t petEggId) const;

    bool IsOk() const { return m_ok; }

private:
    const lcRecipe* FindRecipe(std::int32_t petEggId, std::int32_t evolvedPetEggId) const;

    bool m_ok = false;
    std::map<std::int32_t, std::vector<lcRecipe>> m_recipes;
    std::vector<std::int32_t> m_autoFeedingPets; // in load order, no repeats
};
