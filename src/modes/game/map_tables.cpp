/*
 * Answers questions about a map from its file name alone, using two static tables and some special
 * cases for instance maps. The colour and sky lookups both try the full name against a row's names
 * and the normalised name against its bases, and the first matching row decides. Tests for
 * instance towers and mist maps then run on the full name, replacing the table's colour or
 * appending to its sky kinds. A null name is treated as an empty one. The fog parser stands apart
 * and shares no data with the lookups.
 */
#include "modes/game/map_tables.h"

#include <cstring>

namespace {

// Names are cut to this length before they are compared with a row's bases, so a longer base could
// not match. "stormpeak_01.rsw" has 16 characters and works because it is listed under names,
// which are compared uncut.
constexpr std::size_t kNormalizedMax = 15;
// An "@" nearer the start than this leaves no room for the prefix, and subtracting 4 from its
// index would wrap around.
constexpr std::size_t kInstancePrefixAt = 4;

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

// Whether the characters from `at` on read `text`.
bool ReadsAt(const std::string& name, std::size_t at, const char* text) {
    return name.size() >= at && name.compare(at, std::strlen(text), text) == 0;
}

struct SColorRow {
    std::uint32_t color;
    std::initializer_list<const char*> names;
    std::initializer_list<const char*> bases; // compared with the normalised name
};

const SColorRow kClearColors[] = {
    {0xFF99CCFF,
     {"sorel.rsw",      "herohall.rsw",   "viz01.rsw",      "highgate.rsw",   "airplane.rsw",   "airplane_01.rsw",
      "frt_gld.rsw",    "bat_fild02.rsw", "que_qfrt01.rsw", "gld2_cls.rsw",   "que_qfrt02.rsw", "que_qfrt03.rsw",
      "que_qfrt04.rsw", "que_qfrt05.rsw", "que_qsnd01.rsw", "que_qsnd02.rsw", "que_qsnd03.rsw", "que_qsnd04.rsw",
      "que_qsnd05.rsw", "bat_b01.rsw",    "bat_b02.rsw",    "bat_b03.rsw",    "bat_b04.rsw",    "bat_b05.rsw",
      "2009viz_03.rsw", "2009viz_07.rsw"},
     {}},
    {0xFF6699CC, {"jadecrest.rsw", "jad_dun02.rsw", "rd_temsky.rsw", "que_rdsky.rsw", "sky1.rsw", "defence02.rsw"}, {}},
    {0xFFE0D5C2, {"tower_boss.rsw"}, {}},
    {0xFF290086, {"brg_dun01.rsw"}, {}},
    {0xFF0F3A93, {"brg_fild01.rsw"}, {}},
    {0xFF061523, {"clr_fild01.rsw", "vesta.rsw", "vesta02.rsw"}, {}},
    {0xFF13003B, {"brg_fild02.rsw"}, {}},
};

struct SSkyRow {
    std::initializer_list<int> kinds;
    bool always; // whatever the effect option
    std::initializer_list<const char*> names;
    std::initializer_list<const char*> bases;
};

// A row's kinds are copied in the order written here, so {11, 9} starts 11 before 9.
const SSkyRow kSkyRows[] = {
    {{0}, false, {"mgt_fild07.rsw", "stormpeak_01.rsw"}, {}},
    {{1},
     false,
     {"sorel.rsw", "jadecrest.rsw", "jad_dun02.rsw", "rd_temsky.rsw", "que_rdsky.rsw", "frt_gld.rsw", "bat_fild02.rsw",
      "bat_b01.rsw", "bat_b02.rsw", "bat_b03.rsw", "bat_b04.rsw", "bat_b05.rsw", "gld2_cls.rsw", "2009viz_03.rsw",
      "2009viz_07.rsw", "sky1.rsw"},
     {"1@def02.rsw"}},
    {{2},
     false,
     {"herohall.rsw", "viz01.rsw", "highgate.rsw", "que_qfrt01.rsw", "que_qfrt02.rsw", "que_qfrt03.rsw",
      "que_qfrt04.rsw", "que_qfrt05.rsw", "que_qsnd01.rsw", "que_qsnd02.rsw", "que_qsnd03.rsw", "que_qsnd04.rsw",
      "que_qsnd05.rsw"},
     {}},
    {{3}, false, {"ferrum.rsw"}, {}},
    {{5}, false, {"tower_boss.rsw", "dsr_fild22.rsw", "dsr_fild22b.rsw"}, {}},
    {{4}, false, {"airplane.rsw", "airplane_01.rsw"}, {}},
    {{9},
     false,
     {"brg_fild01.rsw", "brg_fild02.rsw", "brg_dun01.rsw", "clr_fild01.rsw", "vesta.rsw", "vesta02.rsw",
      "d_mond03.rsw"},
     {}},
    {{11, 9}, true, {"t_crack.rsw"}, {}},
    {{15}, false, {"first_sp.rsw"}, {}},
};

} // namespace

std::string GetNormalizedMapName(const char* mapName) {
    std::string name = mapName != nullptr ? mapName : "";
    const std::size_t at = name.rfind('@');
    if (at != std::string::npos && at >= kInstancePrefixAt) {
        name.erase(at - 4, 3);
    }
    if (name.size() > kNormalizedMax) {
        name.resize(kNormalizedMax);
    }
    return name;
}

std::uint32_t GetMapClearColor(const char* worldName) {
    const std::string name = worldName != nullptr ? worldName : "";
    const std::string base = GetNormalizedMapName(name.c_str());
    std::uint32_t color = 0;
    for (const SColorRow& row : kClearColors) {
        if (IsOneOf(name, row.names) || IsOneOf(base, row.bases)) {
            color = row.color;
            break;
        }
    }
    if (ReadsAt(name, 3, "5@tower")) {
        color = 0xFF330033;
    } else if (ReadsAt(name, 3, "1@mist")) {
        color = 0xFF290086;
    } else if (name == "5@tower.rsw") {
        color = 0xFF330033;
    } else if (name == "t_crack.rsw") {
        color = 0xFF172A48;
    }
    return color;
}

SMapSkyPlan GetMapSkyPlan(const char* worldName, bool effectsOn, std::uint32_t serviceType) {
    SMapSkyPlan plan;
    const std::string name = worldName != nullptr ? worldName : "";
    const std::string base = GetNormalizedMapName(name.c_str());
    if (IsOneOf(name, {"xmas_fild01.rsw", "xmas.rsw"})) {
        // Snow is the one effect that is actively stopped: with effects off the plan asks for a
        // stop instead of staying at none.
        plan.snow = effectsOn ? SMapSkyPlan::SNOW_START : SMapSkyPlan::SNOW_STOP;
    } else {
        for (const SSkyRow& row : kSkyRows) {
            if (IsOneOf(name, row.names) || IsOneOf(base, row.bases)) {
                if (effectsOn || row.always) {
                    plan.kinds.insert(plan.kinds.end(), row.kinds.begin(), row.kinds.end());
                }
                // The search ends at the matching row even when the effect option kept its kinds
                // out.
                break;
            }
        }
    }
    if (effectsOn) {
        if (ReadsAt(name, 3, "6@tower")) {
            plan.kinds.push_back(7);
        } else if (ReadsAt(name, 3, "5@tower")) {
            plan.kinds.push_back(8);
        } else if (name == "5@tower.rsw") {
            plan.kinds.push_back(8);
        } else if (name == "6@tower.rsw") {
            plan.kinds.push_back(7);
        } else if (ReadsAt(name, 3, "1@mist")) {
            plan.kinds.push_back(9);
        }
        plan.fireworks = (serviceType == 8 || serviceType == 9) && name == "sunreach.rsw";
    }
    return plan;
}

std::uint32_t ParseFogColor(const char* field) {
    if (field == nullptr || std::strlen(field) <= 2) {
        return 0;
    }
    std::uint32_t value = 0;
    // Text such as "0x1G2" gives 1, then 16, then 258 (0x102), since the G adds 0 but still shifts
    // the earlier digits.
    for (const char* p = field + 2; *p != '\0'; ++p) {
        std::uint32_t digit = 0;
        if (*p >= '0' && *p <= '9') {
            digit = static_cast<std::uint32_t>(*p - '0');
        } else if (*p >= 'a' && *p <= 'f') {
            digit = static_cast<std::uint32_t>(*p - 'a' + 10);
        } else if (*p >= 'A' && *p <= 'F') {
            digit = static_cast<std::uint32_t>(*p - 'A' + 10);
        }
        value = value * 16u + digit;
    }
    return value;
}
