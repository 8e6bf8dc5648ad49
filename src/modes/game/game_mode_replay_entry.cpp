// The actor entry packet a recording starts with for every actor already on the map: the
// layout the newest entry handlers read, each field holding the value the handler stored
// from it, so that playing the packet back makes the actor as it was.
#include <algorithm>
#include <string>

#include "actors/game_actor.h"
#include "actors/pc.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "ui/controls/ui_gage.h"

namespace {

// Builds the byte image of one actor's entry packet by writing its fields at fixed offsets and
// putting the name after them. BuildActorEntryPacket chooses between a walking and a standing
// layout by the actor's state, while the caller supplies the packet id, so both must rest on the
// same state. The two layouts share most fields, moved by a few bytes, and part ways at the
// position. CEntryBytes starts out as zeros, so a field that is not written is sent as 0.
constexpr std::size_t kWalkingSize = 90;
constexpr std::size_t kStandingSize = 84;
// The longest name an entry handler reads.
constexpr std::size_t kNameBytes = 24;
constexpr BYTE kPlayerObject = 0;
constexpr int kSittingState = 6;

// A buffer addressed by absolute offset. Offset plus field width must stay within the size given
// to the constructor, since the writes do not extend it. Take adds the name and moves the bytes
// out, so it comes last.
class CEntryBytes {
public:
    explicit CEntryBytes(std::size_t size) : m_bytes(size, 0) {}
    void U8(std::size_t at, std::uint32_t value) { m_bytes[at] = static_cast<BYTE>(value); }
    void U16(std::size_t at, std::uint32_t value) {
        U8(at, value);
        U8(at + 1, value >> 8);
    }
    void U32(std::size_t at, std::uint32_t value) {
        // Low half first, and U16 puts the low byte first: 0x11223344 is stored as 44 33 22 11.
        U16(at, value);
        U16(at + 2, value >> 16);
    }
    BYTE* At(std::size_t at) { return m_bytes.data() + at; }
    std::vector<BYTE> Take(const std::string& name) {
        m_bytes.insert(m_bytes.end(), name.begin(), name.end());
        return std::move(m_bytes);
    }

private:
    std::vector<BYTE> m_bytes;
};

// A path position in cells as a cell and its sixteenths; nothing below 0.
void PathCell(float value, int& cell, int& sub) {
    if (value <= 0.0f) {
        cell = 0;
        sub = 0;
        return;
    }
    // The half makes a whole number the middle of its cell: 10.0 gives cell 10 and 8 sixteenths,
    // and 10.75 gives 11.25, so cell 11 and 4 sixteenths.
    cell = static_cast<int>(value + 0.5f);
    sub = static_cast<int>((value + 0.5f - static_cast<float>(cell)) * 16.0f);
}

// The two values of the gauge the entry put over the actor: (hp, max), -1 without one.
void GaugeValues(CGameActor* actor, std::uint32_t& first, std::uint32_t& second) {
    // The monster gauge is asked for first, and the player's own gauge counts only when there is
    // none.
    const UIPcGage* gauge = actor->GetMonsterGage();
    if (gauge == nullptr) {
        if (const auto* pc = dynamic_cast<const CPc*>(actor)) {
            gauge = pc->GetHpGauge();
        }
    }
    first = gauge != nullptr ? static_cast<std::uint32_t>(gauge->m_value1) : 0xFFFFFFFF;
    second = gauge != nullptr ? static_cast<std::uint32_t>(gauge->m_max1) : 0xFFFFFFFF;
}

} // namespace

std::vector<BYTE> CGameMode::BuildActorEntryPacket(CGameActor* actor, WORD packetId) {
    if (actor == nullptr) {
        return {};
    }
    const bool walking = actor->m_state == ACTOR_WALK;
    std::string name = GetActorName(static_cast<int>(actor->m_id));
    // Cut to 24 bytes before the length is worked out, because the length field covers the name: a
    // standing actor with a 10-byte name gives 84 + 10 = 94.
    name.resize(std::min(name.size(), kNameBytes));
    const std::size_t fixed = walking ? kWalkingSize : kStandingSize;
    CEntryBytes p(fixed);
    // The player-only fields stay 0 for any other object type.
    CPc* pc = actor->m_objectType == kPlayerObject ? dynamic_cast<CPc*>(actor) : nullptr;
    // Unlike `pc`, this does not ask for the player object type, so head style and body palette
    // are also kept for other objects that are built as a CPc.
    const CPc* look = dynamic_cast<const CPc*>(actor);
    p.U16(0, packetId);
    p.U16(2, static_cast<std::uint32_t>(fixed + name.size()));
    p.U8(4, actor->m_objectType);
    p.U32(5, static_cast<std::uint32_t>(actor->m_id));
    p.U16(13, static_cast<std::uint32_t>(actor->m_moveSpeed));
    p.U16(15, static_cast<std::uint32_t>(actor->m_bodyState));
    p.U16(17, actor->m_healthState);
    p.U32(19, actor->m_effectState);
    p.U16(23, static_cast<std::uint32_t>(actor->GetDisplayJob()));
    p.U16(25, static_cast<std::uint32_t>(look != nullptr ? look->m_headStyle : 0));
    if (pc != nullptr) {
        p.U32(9, pc->m_charCode);
        // The 64-bit value is split over two fields, the low half at 27 and the high half at 31.
        const auto hands = static_cast<std::uint64_t>(pc->GetHandItems());
        p.U32(27, static_cast<std::uint32_t>(hands));
        p.U32(31, static_cast<std::uint32_t>(hands >> 32));
        p.U16(35, static_cast<std::uint32_t>(pc->m_accessory[0]));
    }
    // The walking layout has the move start at 37; everything after moves on by 4 bytes.
    const std::size_t shift = walking ? 4 : 0;
    if (walking) {
        p.U32(37, actor->m_moveStartTick);
    }
    if (pc != nullptr) {
        // Offsets are given for the standing layout, so this field is at 37 there and at 41 when
        // walking.
        p.U16(37 + shift, static_cast<std::uint32_t>(pc->m_accessory[1]));
        p.U16(39 + shift, static_cast<std::uint32_t>(pc->m_accessory[2]));
        p.U16(41 + shift, static_cast<std::uint32_t>(pc->m_headPalette));
        p.U16(45 + shift, static_cast<std::uint32_t>(pc->m_headDir));
        p.U16(47 + shift, static_cast<std::uint32_t>(pc->m_robe));
        p.U16(55 + shift, static_cast<std::uint32_t>(pc->m_markerValue));
        p.U32(57 + shift, static_cast<std::uint32_t>(pc->m_markerValue2));
        // The last two bytes of the fixed part. They lie 6 bytes apart in the two layouts and not
        // 4, because the walking position takes 3 bytes more and the state byte is only in the
        // standing one.
        p.U16(walking ? 88 : 82, static_cast<std::uint32_t>(pc->m_bodyStyle));
    }
    p.U16(43 + shift, static_cast<std::uint32_t>(look != nullptr ? look->m_bodyPalette : 0));
    p.U32(49 + shift, static_cast<std::uint32_t>(actor->GetGuildId()));
    p.U16(53 + shift, static_cast<std::uint32_t>(actor->GetEmblemVersion()));
    p.U8(61 + shift, actor->m_entryExtra != 0 ? 1 : 0);
    p.U8(62 + shift, static_cast<std::uint32_t>(actor->m_sex));
    std::size_t next = 0;
    if (walking) {
        float x = 0.0f;
        float y = 0.0f;
        int dir = 0;
        // The move begins where the path has the actor at this moment, not at the cell where the
        // walk started; m_cellX and m_cellY give its other end.
        actor->m_path.GetPos(timeGetTime(), x, y, dir);
        int cellX = 0;
        int cellY = 0;
        int subX = 0;
        int subY = 0;
        PathCell(x, cellX, subX);
        PathCell(y, cellY, subY);
        EncodeMove(cellX, cellY, actor->m_cellX, actor->m_cellY, subX, subY, p.At(67));
        p.U8(73, static_cast<std::uint32_t>(actor->m_areaX));
        p.U8(74, static_cast<std::uint32_t>(actor->m_areaY));
        next = 75;
    } else {
        // The angle is turned by half a circle and cut down to eighths: 0 gives 4, 90 gives 6, and
        // 180 gives 8, which the remainder brings back to 0.
        int direction = (static_cast<int>(actor->m_angle) + 180) / 45;
        direction %= 8;
        EncodePosDir(actor->m_cellX, actor->m_cellY, direction, p.At(63));
        p.U8(66, static_cast<std::uint32_t>(actor->m_areaX));
        p.U8(67, static_cast<std::uint32_t>(actor->m_areaY));
        // 1 for dead, 2 for sitting, 0 for any other state.
        p.U8(68, actor->m_state == ACTOR_DEAD ? 1 : actor->m_state == kSittingState ? 2 : 0);
        next = 69;
    }
    std::uint32_t hp = 0;
    std::uint32_t maxHp = 0;
    GaugeValues(actor, hp, maxHp);
    // From here both layouts hold the same 13 bytes, starting at 75 or 69 and ending just before
    // the body style.
    p.U16(next, static_cast<std::uint32_t>(static_cast<std::uint16_t>(actor->m_markerKind)));
    p.U16(next + 2, static_cast<std::uint32_t>(actor->m_chatStyle));
    // The maximum goes before the current value, the reverse of the order in which GaugeValues
    // returns them.
    p.U32(next + 4, maxHp);
    p.U32(next + 8, hp);
    p.U8(next + 12, actor->m_rank);
    return p.Take(name);
}
