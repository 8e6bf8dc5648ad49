// The demo map server's crafting services: chat words open the refining window and the
// repair, making and weapon-refine lists, and the world answers their requests with an
// offer of the player's own etc items as refining materials, refine results drawn from a
// seeded roll, and plain success answers to the repair, making and weapon refine.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "demo/demo_world_packets.h"

namespace demo {

inline constexpr char kRefiningWords[] = "refining";
inline constexpr char kRepairWords[] = "repair list";
inline constexpr char kMakingWords[] = "making list";
inline constexpr char kWeaponRefineWords[] = "weapon refine";

// The making list's recipes as the client's metal-process table reads them: per target
// item its id, then the lines of what it needs.
std::string MakingNeedsTable();

class DemoCrafting {
public:
    // The packets that open a crafting window for chat words; empty for other words.
    std::string OpenByChat(const std::string& text, const std::vector<DemoItemEntry>& inventory) const;
    // The answer to a crafting request (empty for any other request); `roll` decides a refine.
    std::string Answer(const std::string& request, const std::vector<DemoItemEntry>& inventory, std::uint32_t roll);

    int RefineLevel(int index) const;

private:
    std::string Offer(int index, const std::vector<DemoItemEntry>& inventory) const;
    std::string Refine(int index, std::uint32_t materialId, std::uint32_t roll,
                       const std::vector<DemoItemEntry>& inventory);

    std::map<int, int> m_refineLevels;
};

} // namespace demo
