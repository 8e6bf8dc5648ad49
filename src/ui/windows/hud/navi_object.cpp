/*
 * Keeps the records of one map and answers lookups and searches over them. The map pointer an
 * object is built with does not put it in a list; only the Add methods do that, and the map's
 * destructor deletes what the lists hold. Word searches fold the query and the tested text alike,
 * so case does not matter. Results are appended to the caller's vector and hold raw pointers, so
 * they must not be used after their maps are destroyed.
 */
#include "ui/windows/hud/navi_object.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/code_page.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

constexpr int kMonsterType = 300;
constexpr int kBossMonsterType = 301;
constexpr int kListedMonsterPos = -1000;
constexpr const char* kInteriorMark = "_in";
constexpr const char* kShownInterior = "ruin_in01";

std::string TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// Lower case for the letters of the scripts the services use (Latin, Greek, Cyrillic).
char16_t FoldCase(char16_t c) {
    // In these ranges the small letter lies 0x20 above the capital, as from 0x41 to 0x61. 0xD7 is
    // the multiplication sign, which sits among the Latin capitals and has no small form.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB) ||
        (c >= 0x410 && c <= 0x42F)) {
        return static_cast<char16_t>(c + 0x20);
    }
    // Here the step is 0x50 instead: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) {
        return static_cast<char16_t>(c + 0x50);
    }
    return c;
}

std::u16string FoldedWide(const std::string& text) {
    std::u16string wide = platform::ToWide(text);
    for (char16_t& c : wide) {
        c = FoldCase(c);
    }
    return wide;
}

// The mark is searched for anywhere in the name, but the one exception must match in full:
// "ruin_in02" stays hidden while "ruin_in01" is listed.
bool IsListedMap(const std::string& name) {
    return name == kShownInterior || name.find(kInteriorMark) == std::string::npos;
}

SNaviSearchResult OwnLine(int kind, const CNavi_Object* object) {
    const auto [x, y] = object->GetPosition();
    return SNaviSearchResult(kind, object, x, y, object->GetName());
}

// Takes n as an id, where the first match in list order wins, or as a zero-based index. Both ways
// give null when nothing fits; by id, -1 finds the first object whose id has not been set.
template <class T> T* FindIn(const std::vector<T*>& list, int n, bool byId) {
    if (byId) {
        auto it = std::find_if(list.begin(), list.end(), [n](const T* o) { return o->GetId() == n; });
        return it != list.end() ? *it : nullptr;
    }
    return n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n)] : nullptr;
}

} // namespace

CNavi_Object::CNavi_Object() = default;

CNavi_Object::CNavi_Object(int typeValue, int jobWordValue, const char* nameText, const char* spriteText, int px,
                           int py, CNavi_ObjectList* owner)
    : type(typeValue), jobWord(jobWordValue), name(TextOrEmpty(nameText)), spriteName(TextOrEmpty(spriteText)),
      map(owner), x(px), y(py) {}

int CNavi_Object::GetJobId() const {
    if (type == kMonsterType || type == kBossMonsterType) {
        return jobWord & 0xFFFF;
    }
    return jobWord;
}

bool CNavi_Object::SetId(int value) {
    if (id != -1) {
        return false;
    }
    id = value;
    return true;
}

// The language does not enforce the array bound in the parameter: the caller must supply
// kPickValueCount readable values.
void CNavi_Object::SetPickValues(const int values[kPickValueCount]) {
    std::copy(values, values + kPickValueCount, pick);
}

CNavi_Link::CNavi_Link(int typeValue, int jobWordValue, const char* nameText, const char* spriteText, int px, int py,
                       CNavi_ObjectList* owner, CNavi_ObjectList* dest, int dx, int dy)
    : CNavi_Object(typeValue, jobWordValue, nameText, spriteText, px, py, owner), destMap(dest), destX(dx), destY(dy) {}

CNavi_ObjectList* CNavi_Link::GetMap() const {
    if (type == kScrollType) {
        return g_naviMgr.GetCurrentMap();
    }
    return map;
}

std::string CNavi_Link::GetDestMapName() const { return destMap != nullptr ? destMap->GetName() : std::string(); }

// Compares positions and map names rather than pointers, so separate records of one warp count as
// the same. A link lacking either map equals nothing, not even itself.
bool CNavi_Link::IsSameLink(const CNavi_Link& a, const CNavi_Link& b) {
    if (a.map == nullptr || b.map == nullptr || a.destMap == nullptr || b.destMap == nullptr) {
        return false;
    }
    return a.x == b.x && a.y == b.y && a.destX == b.destX && a.destY == b.destY &&
           a.map->GetName() == b.map->GetName() && a.destMap->GetName() == b.destMap->GetName();
}

const CNavi_ObjectList* SNaviSearchResult::EntryMap() const {
    if (entry == nullptr) {
        return nullptr;
    }
    // The entry is an untyped pointer and kind alone decides the cast, so a line must be built
    // with the kind that fits its entry.
    if (kind == 0 || kind == 1) {
        return Map();
    }
    return Object()->GetMap();
}

// As a sort predicate it puts names in descending order; equal names give false, as std::sort
// requires.
bool SNaviSearchResult::CompareNameGreater(const SNaviSearchResult& a, const SNaviSearchResult& b) {
    // std::string compares its bytes as unsigned char.
    return a.name.compare(b.name) > 0;
}

CNaviWordQuery::CNaviWordQuery(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        m_words.push_back(FoldedWide(word));
    }
}

// All words must occur, in any order: "ing" and "por" together match "Poring". A query without
// words matches every text.
bool CNaviWordQuery::Matches(const std::string& text) const {
    if (m_words.empty()) {
        return true;
    }
    const std::u16string folded = FoldedWide(text);
    return std::all_of(m_words.begin(), m_words.end(),
                       [&folded](const std::u16string& word) { return folded.find(word) != std::u16string::npos; });
}

CNavi_ObjectList::CNavi_ObjectList(int ordinalValue, const char* file, const char* display, int w, int h, int kindCode)
    : ordinal(ordinalValue), kind(kindCode), fileName(TextOrEmpty(file)), displayName(TextOrEmpty(display)), width(w),
      height(h) {}

CNavi_ObjectList::~CNavi_ObjectList() {
    for (CNavi_Object* object : npcs) {
        delete object;
    }
    for (CNavi_Object* object : monsters) {
        delete object;
    }
    for (CNavi_Link* link : links) {
        delete link;
    }
}

// From a true return on, the map owns the object and will delete it, so a pointer must be added
// only once and to one map. The same holds for AddMonster and AddLink.
bool CNavi_ObjectList::AddNpc(CNavi_Object* object) {
    if (object == nullptr) {
        return false;
    }
    npcs.push_back(object);
    return true;
}

bool CNavi_ObjectList::AddMonster(CNavi_Object* object) {
    if (object == nullptr) {
        return false;
    }
    monsters.push_back(object);
    return true;
}

bool CNavi_ObjectList::AddLink(CNavi_Link* link) {
    if (link == nullptr) {
        return false;
    }
    links.push_back(link);
    return true;
}

CNavi_Object* CNavi_ObjectList::FindNpc(int n, bool byId) const { return FindIn(npcs, n, byId); }

CNavi_Link* CNavi_ObjectList::FindLink(int n, bool byId) const { return FindIn(links, n, byId); }

CNavi_Object* CNavi_ObjectList::FindNpcAt(int x, int y) const {
    for (CNavi_Object* npc : npcs) {
        if (npc->GetPosition() == std::make_pair(x, y)) {
            return npc;
        }
    }
    return nullptr;
}

CNavi_Object* CNavi_ObjectList::FindMonsterByJob(int jobId) const {
    for (CNavi_Object* monster : monsters) {
        if (monster->GetJobId() == jobId) {
            return monster;
        }
    }
    return nullptr;
}

CNavi_Object* CNavi_ObjectList::FindMonsterByName(const std::string& text) const {
    for (CNavi_Object* monster : monsters) {
        if (monster->GetName() == text) {
            return monster;
        }
    }
    return nullptr;
}

CNavi_Link* CNavi_ObjectList::FindSameLink(const CNavi_Link& link) const {
    for (CNavi_Link* own : links) {
        if (CNavi_Link::IsSameLink(*own, link)) {
            return own;
        }
    }
    return nullptr;
}

void CNavi_ObjectList::SearchWords(int searchKind, const CNaviWordQuery& words, NaviResults& results) const {
    // This block runs for every searchKind. The space between the two names keeps a word without
    // spaces from matching across their border.
    if (IsListedMap(fileName) && words.Matches(fileName + " " + displayName + " ")) {
        results.emplace_back(1, this, -1, -1, fileName);
        // All monsters of a matching map are listed whatever their names, with kListedMonsterPos
        // in place of a position. For kinds 0 and 3, one whose own name matches gets a second line
        // below with its stored position.
        for (const CNavi_Object* monster : monsters) {
            results.emplace_back(3, monster, kListedMonsterPos, kListedMonsterPos, monster->GetName());
        }
    }
    if (searchKind == 0 || searchKind == 3) {
        for (const CNavi_Object* monster : monsters) {
            if (words.Matches(monster->GetName())) {
                results.push_back(OwnLine(3, monster));
            }
        }
    }
    if (searchKind == 0 || searchKind == 2) {
        for (const CNavi_Object* npc : npcs) {
            if (words.Matches(npc->GetName())) {
                results.push_back(OwnLine(2, npc));
            }
        }
    }
}

void CNavi_ObjectList::CollectEntries(int searchKind, NaviResults& results) const {
    // Tests the mark directly rather than through IsListedMap, so kShownInterior gets no line here
    // although SearchWords can list it.
    if ((searchKind == 0 || searchKind == 1) && fileName.find(kInteriorMark) == std::string::npos) {
        results.emplace_back(1, this, -1, -1, fileName);
    }
    if (searchKind == 0 || searchKind == 2) {
        for (const CNavi_Object* npc : npcs) {
            results.push_back(OwnLine(2, npc));
        }
    }
    if (searchKind == 0 || searchKind == 3) {
        for (const CNavi_Object* monster : monsters) {
            results.push_back(OwnLine(3, monster));
        }
    }
}

void CNavi_ObjectList::CollectMonstersInRange(int low, int high, NaviResults& results) const {
    for (const CNavi_Object* monster : monsters) {
        // For monsters the first coordinate is read as the level. Both bounds are included, and
        // low above high yields nothing.
        const int level = monster->GetPosition().first;
        if (level >= low && level <= high) {
            results.push_back(OwnLine(3, monster));
        }
    }
}

void CNavi_ObjectList::CollectMonstersBySpriteName(const std::string& text, NaviResults& results) const {
    for (const CNavi_Object* monster : monsters) {
        if (monster->GetSpriteName() == text) {
            results.push_back(OwnLine(3, monster));
        }
    }
}
