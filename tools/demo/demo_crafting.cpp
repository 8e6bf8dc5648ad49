#include "demo/demo_crafting.h"

#include "support/packet_builder.h"

namespace demo {

namespace {

using testsupport::PacketBuilder;

// The etc items of the demo inventory that serve as refining materials: item id, chance
// in per cent, zell per refine.
struct Material {
    std::uint32_t itemId;
    std::uint8_t chance;
    std::uint32_t cost;
};
constexpr Material kMaterials[] = {{909, 90, 100}, {7033, 60, 300}};
// What the making list offers, and what each needs (the lines its window lists).
struct Recipe {
    std::uint32_t target;
    const char* needs[2];
};
constexpr Recipe kRecipes[] = {
    {1201, {"Slime Drop x 2", "Burrower Fur x 1"}},
    {2101, {"Burrower Fur x 3", "Meadow Flower x 2"}},
};

std::string Done(const PacketBuilder& builder) {
    const std::vector<std::uint8_t> bytes = builder.Build();
    return std::string(bytes.begin(), bytes.end());
}

int IdOf(const std::string& request) {
    return static_cast<std::uint8_t>(request[0]) | static_cast<std::uint8_t>(request[1]) << 8;
}

int U16At(const std::string& request, std::size_t offset) {
    return offset + 2 <= request.size()
               ? static_cast<std::uint8_t>(request[offset]) | static_cast<std::uint8_t>(request[offset + 1]) << 8
               : 0;
}

std::uint32_t U32At(const std::string& request, std::size_t offset) {
    return static_cast<std::uint32_t>(U16At(request, offset)) | static_cast<std::uint32_t>(U16At(request, offset + 2))
                                                                    << 16;
}

const DemoItemEntry* Equipment(const std::vector<DemoItemEntry>& inventory, int index) {
    for (const DemoItemEntry& item : inventory) {
        if (item.index == index && item.location != 0) {
            return &item;
        }
    }
    return nullptr;
}

// A repair or weapon-refine entry: index, item id, 17 bytes the client hands back.
void PutListEntry(PacketBuilder& builder, const DemoItemEntry& item) {
    builder.I16(static_cast<std::int16_t>(item.index)).U32(item.itemId).Zeros(17);
}

} // namespace

std::string DemoCrafting::OpenByChat(const std::string& text, const std::vector<DemoItemEntry>& inventory) const {
    if (text.find(kRefiningWords) != std::string::npos) {
        return Done(PacketBuilder(0xAA0));
    }
    const bool repair = text.find(kRepairWords) != std::string::npos;
    const bool weapon = text.find(kWeaponRefineWords) != std::string::npos;
    if (repair || weapon) {
        PacketBuilder list(repair ? 0x1FC : 0x221, true);
        for (const DemoItemEntry& item : inventory) {
            if (item.location != 0) {
                PutListEntry(list, item);
            }
        }
        return Done(list);
    }
    if (text.find(kMakingWords) != std::string::npos) {
        PacketBuilder list(0x18D, true);
        for (const Recipe& recipe : kRecipes) {
            list.U32(recipe.target).Zeros(12);
        }
        return Done(list);
    }
    return std::string();
}

std::string MakingNeedsTable() {
    std::string table;
    for (const Recipe& recipe : kRecipes) {
        table += std::to_string(recipe.target) + "#";
        for (const char* line : recipe.needs) {
            table += std::string(line) + "#";
        }
        table += "\r\n";
    }
    return table;
}

int DemoCrafting::RefineLevel(int index) const {
    const auto found = m_refineLevels.find(index);
    return found != m_refineLevels.end() ? found->second : 0;
}

std::string DemoCrafting::Offer(int index, const std::vector<DemoItemEntry>& inventory) const {
    PacketBuilder offer(0xAA2, true);
    if (Equipment(inventory, index) == nullptr) {
        // Nothing to refine there: no index, no materials.
        offer.I16(-1).U8(0);
        return Done(offer);
    }
    offer.I16(static_cast<std::int16_t>(index)).U8(0);
    for (const Material& material : kMaterials) {
        offer.U32(material.itemId).U8(material.chance).U32(material.cost);
    }
    return Done(offer);
}

std::string DemoCrafting::Refine(int index, std::uint32_t materialId, std::uint32_t roll,
                                 const std::vector<DemoItemEntry>& inventory) {
    int chance = 0;
    for (const Material& material : kMaterials) {
        chance = material.itemId == materialId ? material.chance : chance;
    }
    if (Equipment(inventory, index) == nullptr || chance == 0) {
        return std::string();
    }
    const bool success = static_cast<int>(roll % 100) < chance;
    int& level = m_refineLevels[index];
    level = success ? level + 1 : (level > 0 ? level - 1 : 0);
    const std::int16_t result = success ? 0 : 2;
    return Done(PacketBuilder(0x188)
                    .I16(result)
                    .I16(static_cast<std::int16_t>(index))
                    .I16(static_cast<std::int16_t>(level))) +
           Offer(index, inventory);
}

std::string DemoCrafting::Answer(const std::string& request, const std::vector<DemoItemEntry>& inventory,
                                 std::uint32_t roll) {
    if (request.size() < 2) {
        return std::string();
    }
    switch (IdOf(request)) {
    case 0xAA1: return Offer(U16At(request, 2), inventory);
    case 0xAA3: return Refine(U16At(request, 2), U32At(request, 4), roll, inventory);
    case 0x1FD: return U16At(request, 2) == 0xFFFF ? std::string() : Done(PacketBuilder(0x1FE).U16(0).U8(0));
    case 0x18E:
        return U32At(request, 2) == 0 ? std::string() : Done(PacketBuilder(0x18F).U16(0).U32(U32At(request, 2)));
    case 0x222: {
        const auto index = static_cast<std::int32_t>(U32At(request, 2));
        const DemoItemEntry* item = Equipment(inventory, index);
        return item == nullptr ? std::string() : Done(PacketBuilder(0x223).U32(0).U32(item->itemId));
    }
    default: return std::string();
    }
}

} // namespace demo
