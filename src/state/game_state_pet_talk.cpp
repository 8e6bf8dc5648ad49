// Pet and monster talk: the hunger and intimacy levels with their words, the talk and
// emotion codes of the own pet, the lines of the talk documents, the word swap of pet
// lines and the speaker prefix, monster actions and monster sprite names.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/markup_node.h"
#include "foundation/res_mgr.h"
#include "locale/client_info.h"
#include "locale/service_type_rules.h"
#include "state/game_state.h"
#include "state/game_state_links.h"

namespace {

// The emotion of each [hunger level][intimacy level][situation 0-6]; -1 for none. The
// cells marked kept are not written and keep what they hold.
constexpr int kKept = -2;
// Five hunger blocks, each with five intimacy rows. The kept cells are situation 6 at intimacy
// level 0 in every block. As an example, hunger 2, intimacy 2, situation 0 holds 33, which
// GetGridValue turns into 332.
constexpr int kEmotionRows[CGameState::kPetLevels][CGameState::kPetLevels][CGameState::kPetSituations] = {
    {{32, 32, 29, 29, 6, 23, kKept},
     {32, 32, 29, 29, 6, 6, 4},
     {20, 32, -1, 32, 4, 20, 9},
     {33, -1, -1, 9, 20, 9, 5},
     {18, -1, -1, 20, 33, 2, 5}},
    {{20, 32, 29, 29, 32, 32, kKept},
     {20, 32, -1, 32, 29, 32, 32},
     {33, -1, -1, 9, 20, 9, 5},
     {18, -1, -1, 20, 33, 2, 5},
     {15, -1, -1, 19, 3, 2, 21}},
    {{32, 32, -1, 32, 29, 4, kKept},
     {20, -1, -1, 9, 9, 9, 20},
     {33, -1, -1, 20, 33, 2, 5},
     {18, -1, -1, 19, 18, 2, 21},
     {15, 21, -1, 23, 14, 33, 21}},
    {{32, -1, -1, 9, 9, 9, kKept},
     {32, -1, -1, 20, 20, 20, 9},
     {20, -1, -1, 19, 21, 2, 5},
     {33, 21, 19, 23, 3, 33, 21},
     {18, 21, 26, 28, 30, 22, 18}},
    {{23, -1, -1, 20, 20, 20, kKept},
     {32, -1, -1, 19, 20, 0, 0},
     {32, 21, 19, 23, 18, 33, 21},
     {20, 21, 26, 28, 3, 18, 18},
     {20, 21, 26, 28, 30, 18, 30}},
};

// GetPetTalkName finds rows by binary search, so a new row must go in at its place by job or
// lookups may miss. Names may repeat: 1150 and 20424 both use "moonflower".
struct PetTalkRow {
    int job;
    const char* name;
};

// The talk element of each pet job, sorted by job.
constexpr PetTalkRow kPetTalkNames[] = {
    {1010, "willowkin"},
    {1011, "buzzfly"},
    {1014, "spore"},
    {1019, "runbird"},
    {1023, "ork_warrior"},
    {1026, "ghoulmaid"},
    {1029, "isis"},
    {1031, "pozuruvi"},
    {1035, "hunter_fly"},
    {1040, "GOLEM"},
    {1041, "mummy"},
    {1042, "steel_buzzfly"},
    {1049, "chickling"},
    {1052, "rocker"},
    {1056, "raccoonie"},
    {1057, "monkeyo"},
    {1058, "cricketer"},
    {1063, "hopbun"},
    {1077, "poison_spore"},
    {1090, "king_blob"},
    {1096, "angelblob"},
    {1101, "goatlord_j"},
    {1107, "desert_wolf_babe"},
    {1109, "impling"},
    {1110, "dokebi"},
    {1113, "blob_orange"},
    {1122, "goblin_1"},
    {1123, "goblin_2"},
    {1125, "goblin_4"},
    {1143, "MARIONETTE"},
    {1148, "MEDUSA"},
    {1150, "moonflower"},
    {1155, "drakelet"},
    {1159, "bigmouth"},
    {1166, "boar"},
    {1167, "boar_babe"},
    {1170, "maidghost"},
    {1179, "WHISPER"},
    {1180, "nine_tail"},
    {1188, "jiangshi"},
    {1200, "eelqueen"},
    {1208, "wander_man"},
    {1213, "high_orc"},
    {1214, "chimp"},
    {1242, "MARINBLOB"},
    {1245, "gobline_xmas"},
    {1275, "alice"},
    {1297, "ancient_mummy"},
    {1299, "GOBLIN_LEADER"},
    {1301, "mudman"},
    {1307, "cat_o_nine_tail"},
    {1369, "grand_runbird"},
    {1370, "SUCCUBUS"},
    {1374, "INCUBUS"},
    {1379, "NIGHTMARE_STEED"},
    {1382, "diabolic"},
    {1385, "firedrake_"},
    {1401, "SHINOBI"},
    {1404, "DOLL_MIYA"},
    {1416, "WICKED_NYMPH"},
    {1495, "STONE_SHOOTER"},
    {1504, "DULLAHAN"},
    {1505, "VAMP_RURI"},
    {1512, "palace_ghost"},
    {1513, "CIVIL_SERVANT"},
    {1519, "BRAWLER_E"},
    {1586, "LEAF_CAT"},
    {1622, "teddy_bear"},
    {1630, "SAGE_BAC_"},
    {1631, "BRAWLER_E"},
    {1632, "gremlin"},
    {1735, "ALIBOT_L"},
    {1736, "ALIBOT_T"},
    {1737, "ALIBOT_Z"},
    {1773, "hodgremlin"},
    {1782, "wolfling"},
    {1815, "event_ricecake"},
    {1837, "IMP"},
    {1879, "ECLIPSE_BUNNY"},
    {1894, "drizzle"},
    {1963, "P_BRAWLER_E"},
    {2200, "J_PANDA"},
    {2210, "XMAS_HOPBUN"},
    {2313, "TIKBALANG"},
    {2336, "DOMOVOI"},
    {2398, "LITTLE_ZURUVI"},
    {2995, "xm_teddy_bear"},
    {3257, "male_zuruvi"},
    {3258, "female_zuruvi"},
    {3261, "BLUE_UNICORN"},
    {3495, "dr_eggblob"},
    {3496, "dr_hopbun"},
    {3636, "LITTLE_ISIS"},
    {3669, "diabolic2"},
    {3670, "firedrake_2"},
    {3731, "catskeleton"},
    {3790, "sweets_blob"},
    {3971, "boneling"},
    {20338, "nightmare_steed_mj"},
    {20373, "nightmare_steed_mj"},
    {20420, "wander_man_mj"},
    {20423, "sage_bac2"},
    {20424, "moonflower"},
    {20425, "bigmouth"},
    {20571, "ORC_CHAMPION2"},
    {20619, "nightgloom2"},
    {20696, "child_admin_b"},
    {20697, "child_admin_a"},
    {21089, "WANDERING_DUCK"},
    {21290, "pet_androbot"},
    {21291, "bluecat_tw"},
};

// Pet lines of an owner of sex 0 have these words swapped, first listed word first.
// (The table the lines were written for repeats the first pair five more times, which
// changes nothing.)
struct WordPair {
    // Both strings are raw bytes in a Korean encoding and are compared byte by byte, so the talk
    // line must use the same encoding.
    const char* word;
    const char* partner;
};
constexpr WordPair kSubstitutions[] = {
    {"\xBE\xC6\xBA\xFC", "\xBE\xF6\xB8\xB6"},                                 // 아빠 -> 엄마
    {"\xC7\xFC\xB4\xD4", "\xB4\xA9\xB4\xD4"},                                 // 형님 -> 누님
    {"\xBF\xC0\xBA\xFC", "\xBE\xF0\xB4\xCF"},                                 // 오빠 -> 언니
    {"\xB5\xB5\xB7\xC3\xB4\xD4", "\xBE\xC6\xB0\xA1\xBE\xBE"},                 // 도련님 -> 아가씨
    {"\xC7\xFC\xBE\xBE", "\xBE\xC6\xB0\xA1\xBE\xBE"},                         // 형씨 -> 아가씨
    {"\xB5\xB5\xB7\xC3\xB4\xD4\xC0\xBA", "\xBE\xC6\xB0\xA1\xBE\xBE\xB4\xC2"}, // 도련님은 -> 아가씨는
    {"\xB5\xB5\xB7\xC3\xB4\xD4\xC0\xBB", "\xBE\xC6\xB0\xA1\xBE\xBE\xB8\xA6"}, // 도련님을 -> 아가씨를
    {"\xB5\xB5\xB7\xC3\xB4\xD4\xB0\xFA", "\xBE\xC6\xB0\xA1\xBE\xBE\xBF\xCD"}, // 도련님과 -> 아가씨와
};

// An element name or a picked text as the document stores it.
std::string Unscrambled(const char* text) {
    // Null becomes an empty string, and the work is done on a copy because the names passed in are
    // often literals.
    std::string copy = text != nullptr ? text : "";
    UnscrambleText(copy);
    return copy;
}

CMarkupNode* Child(const CMarkupNode* node, const char* name) {
    // A null node gives null back, which lets callers chain several lookups and test only the last
    // result.
    return node != nullptr ? node->FindChild(Unscrambled(name).c_str()) : nullptr;
}

// The texts of an element and of its following siblings of the same name.
std::vector<std::string> Alternatives(CMarkupNode* first) {
    std::vector<std::string> texts;
    if (first == nullptr) {
        return texts;
    }
    // The name comes from the node itself, so it is already in the document's form and goes to
    // FindSibling without Unscrambled.
    const std::string name = first->GetName();
    for (CMarkupNode* node = first; node != nullptr; node = node->FindSibling(name.c_str())) {
        texts.push_back(node->GetInnerText());
    }
    return texts;
}

std::string PickOne(const std::vector<std::string>& texts) {
    // Also guards the modulo below, which would otherwise divide by zero.
    if (texts.empty()) {
        return std::string();
    }
    // With three texts and a rand() result of 7, the index is 1.
    std::string text = texts[static_cast<std::size_t>(std::rand()) % texts.size()];
    // Alternatives collects the texts as stored, so only the chosen one needs converting.
    UnscrambleText(text);
    return text;
}

std::string Bounded(std::string text) {
    // The limit counts bytes, not characters.
    if (text.size() > CGameState::kTalkLineLimit) {
        text.resize(CGameState::kTalkLineLimit);
    }
    return text;
}

std::string Lower(std::string text) {
    // Changes only the ASCII letters A to Z, independent of the locale; other bytes pass through
    // as they are.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
    return text;
}

} // namespace

// Turns a percentage into level 0 to 4, with each upper bound belonging to the lower band: 25
// gives 1 and 26 gives 2, 90 gives 3 and 91 gives 4. Level 0 covers 10 and below, but also
// negative values and anything over 100, so a caller that must tell these apart has to check the
// number itself, as GetPetHungerText does.
int CGameState::PercentToLevel(int percentage) {
    if (percentage > 90 && percentage <= 100) {
        return 4;
    }
    if (percentage > 75 && percentage <= 90) {
        return 3;
    }
    if (percentage > 25 && percentage <= 75) {
        return 2;
    }
    if (percentage > 10 && percentage <= 25) {
        return 1;
    }
    return 0;
}

// The division drops the last digit, so 259 becomes 25 and level 1, while 260 becomes 26 and level
// 2.
int CGameState::PercentTenthsToLevel(int tenths) { return PercentToLevel(tenths / 10); }

// Works on the 0 to 1000 scale directly, without PercentTenthsToLevel, so its bands change right
// after 100, 250, 750 and 900: 250 gets the second text and 251 the third. Values outside the
// scale get the closing "don't know" text.
std::string CGameState::GetPetIntimacyText(int intimacy) {
    if (intimacy >= 0 && intimacy <= 100) {
        return "\xBC\xAD\xB8\xD4\xBC\xAD\xB8\xD4\xC7\xD4"; // 서먹서먹함
    }
    if (intimacy > 100 && intimacy <= 250) {
        return "\xBE\xEE\xBB\xF6\xC7\xD4"; // 어색함
    }
    if (intimacy > 250 && intimacy <= 750) {
        return "\xBA\xB8\xC5\xEB"; // 보통
    }
    if (intimacy > 750 && intimacy <= 900) {
        return "\xC4\xA3\xC7\xD4"; // 친함
    }
    if (intimacy > 900 && intimacy <= 1000) {
        return "\xC0\xFD\xC4\xA3\xC7\xD4"; // 절친함
    }
    return "\xC0\xFA\xB4\xC2 \xB8\xF0\xB8\xA8\xB4\xCF\xB4\xD9\xBE\xC6\xBE\xC6\xBE\xC6."; // 저는 모릅니다아아아.
}

std::string CGameState::GetPetHungerText(int hunger) {
    switch (PercentToLevel(hunger)) {
    case 4: return "\xBE\xC6\xC1\xD6 \xB9\xE8\xBA\xCE\xB8\xA7"; // 아주 배부름
    case 3: return "\xB9\xE8\xBA\xCE\xB8\xA7";                  // 배부름
    case 2: return "\xBA\xB8\xC5\xEB";                          // 보통
    case 1: return "\xC3\xE2\xC3\xE2\xC7\xD4";                  // 출출함
    default: break;
    }
    // Level 0 mixes real low hunger with values off the scale. Here 5 is worded as hungry, while
    // 105 or -1 falls through to the "don't know" text.
    if (hunger >= 0 && hunger <= 10) {
        return "\xB9\xE8\xB0\xED\xC7\xC4"; // 배고픔
    }
    return "\xB8\xF4\xB6\xF3\xBF\xE4."; // 몰라요.
}

const char* CGameState::GetPetHungerName(int level) {
    // These are element names that GetPetTalk looks up in the talk document, so the spelling,
    // "noting" included, is part of the key.
    static const char* const kNames[] = {"hungry", "bit_hungry", "noting", "full", "so_full"};
    return level >= 0 && level < 5 ? kNames[level] : "hungry";
}

const char* CGameState::GetPetSituationName(int situation) {
    static const char* const kNames[] = {"feeding", "hunting",  "danger",   "dead",     "stand",  "perfor_s",
                                         "levelup", "perfor_1", "perfor_2", "perfor_3", "connect"};
    // Situations 0 to 10 have names; any other number is looked up as "normal" rather than
    // refused.
    return situation >= 0 && situation < static_cast<int>(std::size(kNames)) ? kNames[situation] : "normal";
}

const char* CGameState::GetMonsterEventName(int event) {
    static const char* const kNames[] = {"attack", "castskill", "useskill", "skillattacked", "hp50", "hp25", "dead"};
    // Unlike the pet names there is no default: an unknown event gives null, which GetMonsterTalk
    // answers with an empty line.
    return event >= 0 && event < static_cast<int>(std::size(kNames)) ? kNames[event] : nullptr;
}

const char* CGameState::GetPetTalkName(int petJob) {
    const auto* end = std::end(kPetTalkNames);
    // Finds the first row whose job is not below the one asked for, which need not be a match. Job
    // 1012 lands on the row for 1014, fails the equality test and gets the default name.
    const auto* row = std::lower_bound(std::begin(kPetTalkNames), end, petJob,
                                       [](const PetTalkRow& r, int job) { return r.job < job; });
    return row != end && row->job == petJob ? row->name : "zuruvi";
}

int CGameState::GetPetTalkCode(int petJob, int situation, int hungerLevel) const {
    // Packs the values into decimal digits: job 1010, situation 2, hunger 3 and sex 1 give
    // 1010231. The fields stay apart as long as situation and hunger level are 0 to 9.
    return 1000 * petJob + 100 * situation + 10 * hungerLevel + (m_sex & 1);
}

int CGameState::GetGridValue(int hungerLevel, int intimacyLevel, int situation) const {
    if (hungerLevel < 0 || hungerLevel >= kPetLevels || intimacyLevel < 0 || intimacyLevel >= kPetLevels ||
        situation < 0 || situation >= kPetSituations) {
        return -1;
    }
    const int emotion = m_petEmotionTable[hungerLevel][intimacyLevel][situation];
    // An emotion of 0 gives 2, so it stays distinct from -1, which means either no emotion or an
    // index out of range.
    return emotion == -1 ? -1 : emotion * 10 + 2;
}

void CGameState::ResetPetEmotionTable() {
    for (int h = 0; h < kPetLevels; ++h) {
        for (int i = 0; i < kPetLevels; ++i) {
            for (int s = 0; s < kPetSituations; ++s) {
                // Writing the marker itself would make GetGridValue return -18 for the cell, since
                // it treats only -1 as special.
                if (kEmotionRows[h][i][s] != kKept) {
                    m_petEmotionTable[h][i][s] = kEmotionRows[h][i][s];
                }
            }
        }
    }
}

// Walks down the talk document from table to pet, hunger name and situation name, then picks one
// of the matching texts at random. A missing element on any level leads to an empty string. The
// line comes back without a speaker prefix or word swap; FormatTalkLine does both.
std::string CGameState::GetPetTalk(int petJob, int hungerLevel, int situation) const {
    CMarkupNode* table = Child(&m_xmlPetTalk, "monster_talk_table");
    // Kept in a variable because the same converted name may be needed again for the sibling
    // search.
    const std::string petName = Unscrambled(GetPetTalkName(petJob));
    CMarkupNode* pet = table != nullptr ? table->FindChild(petName.c_str()) : nullptr;
    // For service type 14, an owner of sex 0 uses the second element of the pet's name. If there
    // is no second one, pet becomes null and the result is empty.
    if (pet != nullptr && g_clientInfo.ServiceType == 14 && GetSex() == 0) {
        pet = pet->FindSibling(petName.c_str());
    }
    CMarkupNode* hunger = Child(pet, GetPetHungerName(hungerLevel));
    CMarkupNode* first = Child(hunger, GetPetSituationName(situation));
    return Bounded(PickOne(Alternatives(first)));
}

std::string CGameState::GetMonsterTalk(int monsterIndex, int event, int skillId, std::uint32_t speakerId) const {
    const char* eventName = GetMonsterEventName(event);
    // Indices come from packets: one outside the name table has no lines.
    if (eventName == nullptr || monsterIndex < 0 || static_cast<std::size_t>(monsterIndex) >= m_jobNames.size()) {
        return std::string();
    }
    CMarkupNode* table = Child(&m_xmlMonsterTalk, "enemy_monster_talk_table");
    // The document is searched by the lower-case form of the monster's job name.
    CMarkupNode* monster = Child(table, Lower(m_jobNames[static_cast<std::size_t>(monsterIndex)]).c_str());
    CMarkupNode* first = Child(monster, eventName);
    // Events 1 to 3, "castskill", "useskill" and "skillattacked", keep their lines one level
    // deeper, under an element named after the skill id. The other events hold their lines
    // directly.
    if (event >= 1 && event <= 3) {
        first = Child(first, std::to_string(skillId).c_str());
    }
    const std::vector<std::string> texts = Alternatives(first);
    // Without this check FormatTalkLine would return the speaker's name and " : " with nothing
    // after it.
    if (texts.empty()) {
        return std::string();
    }
    return FormatTalkLine(PickOne(texts), speakerId, false);
}

// Builds the line as "name : text": it drops one leading tab, swaps words if asked, finds the
// speaker's name, then drops one trailing tab and cuts the result. A speaker whose name cannot be
// found gives an empty string, whatever the text.
std::string CGameState::FormatTalkLine(const std::string& text, std::uint32_t speakerId, bool substitute) const {
    std::string line = !text.empty() && text.front() == '\t' ? text.substr(1) : text;
    if (substitute) {
        // Each pass starts at scan, which moves behind the last replacement. Inserted words are
        // therefore not swapped again, and the loop ends once no listed word is left beyond that
        // point.
        std::size_t scan = 0;
        for (bool replaced = true; replaced;) {
            replaced = false;
            for (const WordPair& pair : kSubstitutions) {
                // Table order outranks the position in the line: the first listed word found
                // anywhere from scan onward is taken, even if another listed word stands before
                // it. Words that scan has passed stay unchanged.
                const std::size_t at = line.find(pair.word, scan);
                if (at != std::string::npos) {
                    const std::string partner = pair.partner;
                    line.replace(at, std::char_traits<char>::length(pair.word), partner);
                    // Uses the partner's length because it can differ from the word's: a four-byte
                    // word may become a six-byte one.
                    scan = at + partner.size();
                    replaced = true;
                    break;
                }
            }
        }
    }
    std::string name = GetGameStateLinks().GetActorName(speakerId);
    if (name.empty()) {
        // The test for -1 must come before the cast, which would turn it into 0xFFFFFFFF and match
        // a speaker with that id.
        if (m_petId == -1 || static_cast<std::uint32_t>(m_petId) != speakerId) {
            return std::string();
        }
        // The name sits in a fixed array, and strnlen stops at its end if no terminator is found.
        name = std::string(m_petName, strnlen(m_petName, sizeof(m_petName)));
    }
    std::string output = name + " : " + line;
    if (!output.empty() && output.back() == '\t') {
        output.pop_back();
    }
    // The limit applies to the whole output, so a long name leaves less room for the text.
    return Bounded(output);
}

void CGameState::GetMonsterAction(const char* monsterName, int skillId, int& action, int& loopType) const {
    // Only action gets a default. On every early return loopType is left alone, so the caller must
    // set it beforehand.
    action = -1;
    if (monsterName == nullptr || skillId < 0 || skillId > 999999) {
        return;
    }
    CMarkupNode* table = Child(&m_xmlMonsterSkillInfo, "Monster_Action_Table");
    CMarkupNode* monster = Child(table, Lower(monsterName).c_str());
    // Skill 28 is looked up as "_28" here, whereas GetMonsterTalk uses the bare number.
    CMarkupNode* skill = Child(monster, ("_" + std::to_string(skillId)).c_str());
    if (skill == nullptr) {
        return;
    }
    // A missing child leaves its output as it was.
    if (CMarkupNode* value = Child(skill, "action")) {
        // The text has to be converted before parsing. If it does not start with a number, strtol
        // gives 0, which replaces the -1 set above.
        action = static_cast<int>(std::strtol(Unscrambled(value->GetInnerText().c_str()).c_str(), nullptr, 10));
    }
    if (CMarkupNode* value = Child(skill, "loopType")) {
        loopType = static_cast<int>(std::strtol(Unscrambled(value->GetInnerText().c_str()).c_str(), nullptr, 10));
    }
}

void CGameState::ClearPetIds() {
    // m_petId and m_petName are not touched, so FormatTalkLine can still name the pet after this
    // call.
    m_petJob = -1;
    m_petEggIndex = -1;
}
