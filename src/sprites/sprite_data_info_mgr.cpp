#include "sprites/sprite_data_info_mgr.h"

#include "foundation/singleton_instance.h"
#include "platform/win32/code_page.h"

namespace {

CSpriteDataInfoMgr* g_instance = nullptr;

constexpr int kDirections = 8;
constexpr int kBaseActions = 13;
constexpr std::int32_t kBaseRow[kBaseActions] = {3, 8, 3, 3, 6, 5, 3, 1, 1, 1, 9, 8, 6};

// How an entry differs from the base row.
enum Variant : unsigned char {
    kBase,
    kAction12Is5,
    kAction5Is4,
    kAction9Is2,
    kAction9Is3,
    kValue7Is8,
    kValue31Is4,
    kFourteenActions, // action 12 is 12 and a fourteenth action of 8
};

struct Entry {
    const char* key; // UTF-8; stored in code page 949
    Variant variant;
};

// Male keys first, then female keys.
const Entry kEntries[] = {
    {"shadehand_남.act", kBase},
    {"건너_남.act", kBase},
    {"검사_남.act", kBase},
    {"구달림크루세이더_남.act", kBase},
    {"별투사_남.act", kBase},
    {"별투사융합_남.act", kBase},
    {"그리폰가드_남.act", kBase},
    {"기사_h_남.act", kBase},
    {"기사_남.act", kBase},
    {"칼날그림자_남.act", kBase},
    {"닌자_남.act", kBase},
    {"도둑_남.act", kBase},
    {"레인져_남.act", kBase},
    {"레인져늑대_남.act", kBase},
    {"로그_h_남.act", kBase},
    {"로그_남.act", kBase},
    {"로드나이트_남.act", kBase},
    {"로드나이트_남''.act", kFourteenActions},
    {"로드달림_남.act", kAction12Is5},
    {"문양기사_남.act", kBase},
    {"문양기사용2_남.act", kAction12Is5},
    {"문양기사용3_남.act", kAction12Is5},
    {"문양기사용4_남.act", kAction12Is5},
    {"문양기사용5_남.act", kAction12Is5},
    {"문양기사용_남.act", kAction12Is5},
    {"기계갑옷_남.act", kBase},
    {"마법사_남.act", kBase},
    {"몽크_h_남.act", kBase},
    {"몽크_남.act", kBase},
    {"무희바지_남.act", kBase},
    {"미케닉_남.act", kValue7Is8},
    {"민스트럴_남.act", kBase},
    {"바드_h_남.act", kBase},
    {"바드_남.act", kBase},
    {"상인_남.act", kBase},
    {"성직자_h_남.act", kBase},
    {"성직자_남.act", kBase},
    {"성투사2_남.act", kBase},
    {"성투사_남.act", kBase},
    {"세이지_h_남.act", kBase},
    {"세이지_남.act", kBase},
    {"소서러_남.act", kBase},
    {"영혼술사_남.act", kBase},
    {"황혼추적자_남.act", kBase},
    {"슈라_남.act", kBase},
    {"그랜드노비스_남.act", kBase},
    {"스나이퍼_남.act", kBase},
    {"스토커_남.act", kBase},
    {"신달림크루세이더_h_남.act", kBase},
    {"신달림크루세이더_남.act", kBase},
    {"아크비숍_남.act", kBase},
    {"어세신_h_남.act", kBase},
    {"어세신_남.act", kBase},
    {"어쌔신크로스_남.act", kAction5Is4},
    {"연금술사_h_남.act", kBase},
    {"연금술사_남.act", kBase},
    {"워록_남.act", kBase},
    {"위저드_h_남.act", kBase},
    {"위저드_남.act", kBase},
    {"제네릭_남.act", kBase},
    {"제철공_h_남.act", kBase},
    {"제철공_남.act", kBase},
    {"챔피온_남.act", kBase},
    {"초보자_남.act", kBase},
    {"크루세이더_h_남.act", kBase},
    {"크루세이더_남.act", kBase},
    {"크리에이터_남.act", kBase},
    {"클라운_남.act", kBase},
    {"권법소년_남.act", kBase},
    {"권법소년주루비_남.act", kBase},
    {"팔라딘_남.act", kAction9Is2},
    {"달림건너_남.act", kBase},
    {"달림검사_남.act", kBase},
    {"달림팔라딘_남.act", kBase},
    {"달림새_기사_h_남.act", kAction12Is5},
    {"달림새_기사_남.act", kAction12Is5},
    {"프로페서_남.act", kBase},
    {"프리스트_h_남.act", kBase},
    {"프리스트_남.act", kBase},
    {"하이위저드_남.act", kAction9Is3},
    {"하이프리_남.act", kBase},
    {"헌터_h_남.act", kBase},
    {"헌터_남.act", kBase},
    {"화이트스미스_남.act", kBase},
    {"veilhand_여.act", kBase},
    {"건너_여.act", kBase},
    {"검사_여.act", kBase},
    {"구달림크루세이더_여.act", kBase},
    {"궁수_여.act", kBase},
    {"별투사_여.act", kBase},
    {"별투사융합_여.act", kValue31Is4},
    {"그리폰가드_여.act", kBase},
    {"기사_h_여.act", kBase},
    {"기사_여.act", kBase},
    {"칼날그림자_여.act", kBase},
    {"닌자_여.act", kBase},
    {"도둑_여.act", kBase},
    {"레인져_여.act", kBase},
    {"레인져늑대_여.act", kBase},
    {"로그_h_여.act", kAction12Is5},
    {"로그_여.act", kAction12Is5},
    {"로드나이트_여.act", kBase},
    {"로드달림_여.act", kAction12Is5},
    {"문양기사_여.act", kBase},
    {"문양기사용2_여.act", kAction12Is5},
    {"문양기사용3_여.act", kAction12Is5},
    {"문양기사용4_여.act", kAction12Is5},
    {"문양기사용5_여.act", kAction12Is5},
    {"문양기사용_여.act", kAction12Is5},
    {"기계갑옷_여.act", kBase},
    {"마법사_여.act", kBase},
    {"몽크_h_여.act", kBase},
    {"몽크_여.act", kBase},
    {"무희_h_여.act", kBase},
    {"무희_여.act", kBase},
    {"무희_여_바지.act", kBase},
    {"무희바지_여.act", kBase},
    {"미케닉_여.act", kBase},
    {"사자기사_여.act", kBase},
    {"사자로드나이트_여.act", kBase},
    {"사자로얄가드_여.act", kBase},
    {"사자문양기사_여.act", kBase},
    {"사자크루세이더_여.act", kBase},
    {"사자팔라딘_여.act", kBase},
    {"상인_여.act", kBase},
    {"성직자_h_여.act", kBase},
    {"성직자_여.act", kBase},
    {"성투사2_여.act", kBase},
    {"성투사_여.act", kBase},
    {"세이지_h_여.act", kBase},
    {"세이지_여.act", kBase},
    {"소서러_여.act", kBase},
    {"영혼술사_여.act", kBase},
    {"황혼추적자_여.act", kAction12Is5},
    {"슈라_여.act", kBase},
    {"그랜드노비스_여.act", kBase},
    {"스나이퍼_여.act", kBase},
    {"스토커_여.act", kAction12Is5},
    {"신달림크루세이더_h_여.act", kBase},
    {"신달림크루세이더_여.act", kBase},
    {"아크비숍_여.act", kBase},
    {"어세신_h_여.act", kBase},
    {"어세신_여.act", kBase},
    {"어쌔신크로스_여.act", kAction5Is4},
    {"연금술사_h_여.act", kBase},
    {"연금술사_여.act", kBase},
    {"워록_여.act", kBase},
    {"원더러_여.act", kBase},
    {"위저드_h_여.act", kAction5Is4},
    {"위저드_여.act", kAction5Is4},
    {"제네릭_여.act", kBase},
    {"제철공_h_여.act", kBase},
    {"제철공_여.act", kBase},
    {"집시_여.act", kBase},
    {"챔피온_여.act", kBase},
    {"초보자_여.act", kBase},
    {"크루세이더_h_여.act", kBase},
    {"크루세이더_여.act", kBase},
    {"크리에이터_여.act", kBase},
    {"권법소년_여.act", kBase},
    {"권법소년주루비_여.act", kBase},
    {"팔라딘_여.act", kBase},
    {"달림건너_여.act", kBase},
    {"달림검사_여.act", kBase},
    {"달림팔라딘_여.act", kBase},
    {"달림새_기사_h_여.act", kAction12Is5},
    {"달림새_기사_여.act", kAction12Is5},
    {"프로페서_여.act", kBase},
    {"프리스트_h_여.act", kBase},
    {"프리스트_여.act", kBase},
    {"하이위저드_여.act", kBase},
    {"하이프리_여.act", kBase},
    {"헌터_h_여.act", kBase},
    {"헌터_여.act", kBase},
    {"화이트스미스_여.act", kBase},
};

void SetAction(std::vector<std::int32_t>& counts, int action, std::int32_t value) {
    for (int direction = 0; direction < kDirections; ++direction) {
        counts[action * kDirections + direction] = value;
    }
}

std::vector<std::int32_t> MakeCounts(Variant variant) {
    std::vector<std::int32_t> counts;
    for (int action = 0; action < kBaseActions; ++action) {
        counts.insert(counts.end(), kDirections, kBaseRow[action]);
    }
    switch (variant) {
    case kBase: break;
    case kAction12Is5: SetAction(counts, 12, 5); break;
    case kAction5Is4: SetAction(counts, 5, 4); break;
    case kAction9Is2: SetAction(counts, 9, 2); break;
    case kAction9Is3: SetAction(counts, 9, 3); break;
    case kValue7Is8: counts[7] = 8; break;
    case kValue31Is4: counts[31] = 4; break;
    case kFourteenActions:
        SetAction(counts, 12, 12);
        counts.insert(counts.end(), kDirections, 8);
        break;
    }
    return counts;
}

} // namespace

CSpriteDataInfoMgr::CSpriteDataInfoMgr() : m_ready(true) {}

CSpriteDataInfoMgr::~CSpriteDataInfoMgr() = default;

bool CSpriteDataInfoMgr::Create() { return CreateSingletonInstance(g_instance); }

void CSpriteDataInfoMgr::Destroy() { DestroySingletonInstance(g_instance); }

CSpriteDataInfoMgr* GetSpriteDataInfoMgr() { return g_instance; }

bool CSpriteDataInfoMgr::LoadTable() {
    for (const Entry& entry : kEntries) {
        std::string key = platform::FromUtf8(entry.key, 949);
        if (m_frameTable.find(key) == m_frameTable.end()) {
            m_frameTable.emplace(std::move(key), MakeCounts(entry.variant));
        }
    }
    return true;
}

const std::vector<std::int32_t>* CSpriteDataInfoMgr::FindCounts(const std::string& name, int index) const {
    auto it = m_frameTable.find(name);
    if (it == m_frameTable.end() || static_cast<std::size_t>(static_cast<unsigned>(index)) >= it->second.size()) {
        return nullptr;
    }
    return &it->second;
}

int CSpriteDataInfoMgr::GetFrameCount(const std::string& name, int index) const {
    const std::vector<std::int32_t>* counts = FindCounts(name, index);
    return counts != nullptr ? (*counts)[static_cast<std::size_t>(index)] : 0;
}

bool CSpriteDataInfoMgr::IsFrameCountDifferent(const std::string& name, int index, int value) const {
    const std::vector<std::int32_t>* counts = FindCounts(name, index);
    return counts != nullptr && (*counts)[static_cast<std::size_t>(index)] != value;
}
