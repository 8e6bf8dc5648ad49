// The pet evolution window (261): the current pet and the pet it evolves into side by side,
// the recipe's materials with their counts, and the evolve button that checks the
// inventory and sends the evolution request. The pet information window opens it and
// fills it with message 142 (source egg id, target egg id).
#pragma once

#include <cstdint>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UITextButton;

class UIPetEvolutionWnd : public UIFrameWnd {
public:
    // Window message: (source egg id, target egg id) loads that pair's recipe.
    static constexpr int UIM_LOADRECIPE = 142;
    static constexpr int kWidth = 290;
    static constexpr int kHeight = 400;

    struct SMaterial {
        std::int32_t itemId = 0;
        std::int32_t count = 0;
    };
    // One (inventory index, needed count) pair of the request.
    struct SRequestPair {
        std::uint16_t index = 0;
        std::uint16_t count = 0;
        bool operator==(const SRequestPair&) const = default;
    };

    UIPetEvolutionWnd() = default;
    ~UIPetEvolutionWnd() override = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The request pairs for the materials from the inventory, each material matched with
    // the first identified inventory item of its id; false (and the pairs so far) at the
    // first material the inventory lacks or holds too few of.
    static bool CollectMaterials(const std::vector<SMaterial>& materials, std::vector<SRequestPair>& pairs);
    // The whole request: id 0x9FB, its length, the target egg id, then the pairs.
    static std::vector<std::uint8_t> BuildRequest(std::int32_t targetEggId, const std::vector<SRequestPair>& pairs);

    std::int32_t GetSourceEggId() const { return m_sourceEggId; }
    std::int32_t GetTargetEggId() const { return m_targetEggId; }
    bool HasRecipe() const { return m_hasRecipe; }
    const std::vector<SMaterial>& GetMaterials() const { return m_materials; }
    const std::vector<UITextButton*>& GetMaterialButtons() const { return m_materialButtons; }
    UITextButton* GetSourceNameButton() const { return m_sourceNameButton; }
    UITextButton* GetTargetNameButton() const { return m_targetNameButton; }

private:
    void LoadRecipe(std::int32_t sourceEggId, std::int32_t targetEggId);
    void BuildItemButtons();
    void RemoveItemButtons();
    UITextButton* AddNameButton(std::int32_t eggId, int x);
    void Evolve();
    void ShowItemInfo(std::int32_t itemId);
    void DrawPetPicture(std::int32_t eggId, bool left);

    std::int32_t m_sourceEggId = -1;
    std::int32_t m_targetEggId = -1;
    bool m_hasRecipe = false;
    std::vector<SMaterial> m_materials;
    std::vector<UITextButton*> m_materialButtons;
    UITextButton* m_sourceNameButton = nullptr;
    UITextButton* m_targetNameButton = nullptr;
};
