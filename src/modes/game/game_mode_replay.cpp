// The game mode's snapshot chunks of a replay file: what stands on the map when a recording
// starts (actors with their titles, ground items, ground skills), the player's statuses and
// the click block. Most entries are packet images: written as the server would have sent
// them, read back by handing each image to its packet's handler.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "actors/game_actor.h"
#include "actors/item.h"
#include "actors/skill.h"
#include "modes/game/game_mode.h"
#include "net/packet_length_table.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/packet_minimum.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/win_time.h"
#include "state/status_icon_list.h"
#include "ui/controls/ui_chat_room_title.h"
#include "ui/controls/ui_static_text.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "world/world.h"

// Saves the state of the map as tagged chunks and rebuilds it from them. Each Write method puts
// its entries between a begin and an end tag through CSnapshotWriter, and the matching Read method
// walks them with WalkSnapshot. Actors, ground items and ground skills pass through HandImage to
// the packet handlers, so loading them takes the same path as live packets; statuses and the click
// block are plain values read directly. An actor's entry must come before its titles, which refer
// to it by id. ReadStatusSnapshot sets this flag once it has replaced the status list.
BYTE g_statusListRestored = 0;

namespace {

// Begin and end tags of the chunks, and their entries.
enum : WORD {
    // These numbers are stored in the recordings, so changing one makes files written before
    // unreadable. The reader of actors also knows tags 208 to 216 that are given there as plain
    // numbers.
    kActorsBegin = 10000,
    kActorsEnd = 10001,
    kItemsBegin = 15000,
    kItemsEnd = 15001,
    kSkillsBegin = 17000,
    kSkillsEnd = 17001,
    kStatusBegin = 19000,
    kStatusEnd = 19001,
    kEmptyBegin = 13000,
    kEmptyEnd = 13001,
    kClickBegin = 14000,
    kClickEnd = 14001,
    kChatRoomTag = 201,
    kVendingTag = 202,
    kProgressTag = 203,
    kBuyingTag = 204,
    kSkillTag = 205,
    kOldSkillTag = 206,
    kItemTag = 207,
    kWalkingTag = 214,
    kStandingTag = 217,
    kStatusTag = 19011,
    kClickTag = 14011,
};

constexpr WORD kWalkingEntry = 0x9FD;
constexpr WORD kStandingEntry = 0x9FF;
constexpr std::size_t kTitleField = 80;
// A status id and four values, 4 bytes each; WriteStatusSnapshot and ReadStatusSnapshot must agree
// on it.
constexpr std::size_t kStatusRecordSize = 20;
// Stands in the time field of a status that does not run out. It is written unchanged and gets no
// cooldown timer when read.
constexpr std::uint32_t kPermanentTime = 999999;
// The count at the end of a ground item's text: the last word before the last three
// characters, at most five characters of it.
constexpr std::size_t kCountSuffix = 3;
constexpr std::size_t kCountDigits = 5;

std::vector<BYTE> Bytes(const CByteWriter& writer) {
    return std::vector<BYTE>(writer.Data().begin(), writer.Data().end());
}

// Builds one chunk. The constructor writes the begin tag, and End writes the end tag and moves the
// bytes out, so End has to be the last call on a writer.
class CSnapshotWriter {
public:
    explicit CSnapshotWriter(WORD begin) { Entry(begin, {}); }
    void Entry(WORD tag, const std::vector<BYTE>& data) {
        AppendWndStateChunk(m_bytes, MakeWndStateChunkFromVector(tag, data));
    }
    std::vector<BYTE> End(WORD end) {
        Entry(end, {});
        return std::move(m_bytes);
    }

private:
    std::vector<BYTE> m_bytes;
};

// Walks a chunk's entries after its begin tag; `visit` gets each entry's data, cut to the
// chunk's end. The offset after the end tag, the chunk's length without one, -1 for an
// empty chunk or a wrong begin tag.
template <class Visit> int WalkSnapshot(const std::vector<BYTE>& chunk, WORD begin, WORD end, Visit visit) {
    SWndStateChunkHeader header;
    if (chunk.empty() || !header.Read(chunk.data(), chunk.size(), 0) || header.tag != begin) {
        return -1;
    }
    // The begin tag carries no data, so the first entry starts right after its header.
    std::size_t position = SWndStateChunkHeader::kSize;
    while (position < chunk.size()) {
        // Leftover bytes too few for a header end the walk without an error, and the result is
        // then the chunk's full length.
        if (!header.Read(chunk.data(), chunk.size(), position)) {
            break;
        }
        position += SWndStateChunkHeader::kSize;
        // The end tag's own data is not looked at, so a chunk of just the two tags returns twice
        // the header size. Bytes after the end tag are left to the caller.
        if (header.tag == end) {
            return static_cast<int>(position);
        }
        // A length that runs past the chunk is cut to what is left. The visitor still gets the
        // shortened entry, and the loop then stops because the position has reached the end.
        const std::size_t length = std::min<std::size_t>(header.length, chunk.size() - position);
        visit(header.tag, chunk.data() + position, length);
        position += length;
    }
    return static_cast<int>(chunk.size());
}

// Hands one packet image to the handler of its id, as the dispatch would. Skipped: an id
// that the entry's tag does not carry, an image shorter than its packet's minimum, and an
// image whose length field disagrees with its entry. A fixed-length image longer than its
// packet is cut to it.
bool HandImage(CGameMode& mode, const BYTE* data, std::size_t length, std::initializer_list<WORD> ids) {
    if (length < 2) {
        return false;
    }
    // The packet id is the first two bytes, low byte first.
    const WORD id = static_cast<WORD>(data[0] | data[1] << 8);
    const SGameRoute* route = FindGameRoute(id);
    // The list of ids keeps an entry from running the handler of some other packet: a ground item
    // entry, for example, can only reach the route of 0x9D.
    if (std::find(ids.begin(), ids.end(), id) == ids.end() || route == nullptr) {
        return false;
    }
    // 1 in `fixed` means that `size` is the packet's exact length. Otherwise the image carries its
    // own length in bytes 2 and 3, which is why at least 4 bytes are needed there. A chat room
    // image with a 10-byte title says 27 and must be a 27-byte entry.
    const auto [fixed, size] = g_packetLengthTable.GetLengthInfo(id);
    if (fixed == 1) {
        if (length < static_cast<std::size_t>(size)) {
            return false;
        }
        length = static_cast<std::size_t>(size);
    } else if (length < 4 || static_cast<std::size_t>(data[2] | data[3] << 8) != length) {
        return false;
    }
    // The route may ask for more bytes than the tests above did. Such an image is counted as a
    // framing error, unlike the ones skipped earlier.
    if (!MeetsMinimumLength(length, GetRouteMinimum(*route))) {
        ++g_packetFramingErrors;
        return false;
    }
    CPacketReader reader(data, length);
    // Decoded routes get their arguments already parsed, while the other kinds read from the
    // reader themselves. Both work on the length settled above and not on the entry's own.
    if (route->kind == EGameRouteKind::Decoded) {
        SPacketArgs args;
        if (route->decoded == nullptr || !DecodePacketArgs(*route, reader, args)) {
            return false;
        }
        route->decoded(mode, args);
        return true;
    }
    // Replay-only routes are accepted here next to the ordinary handlers. A route of another kind,
    // or one without a handler, is only counted.
    if ((route->kind != EGameRouteKind::Handler && route->kind != EGameRouteKind::ReplayOnly) ||
        route->handler == nullptr) {
        ++g_gameDispatchCounters.notBuilt;
        return false;
    }
    route->handler(mode, reader, route->version);
    return true;
}

std::vector<BYTE> TitlePacket(WORD id, std::uint32_t actorId, const std::string& title) {
    CByteWriter w;
    w.U16(id);
    w.U32(actorId);
    // The title is cut to 80 bytes before it is written, so the packet has 86 bytes whatever the
    // title: id 2, actor 4, title 80.
    w.FixedString(title.substr(0, kTitleField), kTitleField);
    return Bytes(w);
}

std::string ShopTitleText(const UIMerchantShopTitle* title) {
    // A missing title or label gives an empty text, so the caller can still write its entry.
    return title != nullptr && title->GetLabel() != nullptr ? std::string(title->GetLabel()->GetText()) : std::string();
}

std::vector<BYTE> ChatRoomPacket(std::uint32_t actorId, const SChatRoomRecord& room) {
    CByteWriter w;
    w.U16(0xD7);
    // The 17 bytes before the title are id 2, length 2, actor 4, room 4, limit 2, members 2 and
    // type 1. The title has no closing zero, so this length has to match it exactly for HandImage
    // to accept the image.
    w.U16(static_cast<std::uint16_t>(17 + room.title.size()));
    w.U32(actorId);
    w.U32(static_cast<std::uint32_t>(room.roomId));
    w.U16(static_cast<std::uint16_t>(room.memberLimit));
    w.U16(static_cast<std::uint16_t>(room.memberCount));
    w.U8(static_cast<std::uint8_t>(room.type));
    w.Bytes(room.title.data(), room.title.size());
    return Bytes(w);
}

// The count a ground item's text ends in.
int GroundItemCount(const std::string& text) {
    // A text of three characters or fewer has nothing before the suffix and counts as 0.
    if (text.size() <= kCountSuffix) {
        return 0;
    }
    // "Apple 12 ea" loses its last three characters and becomes "Apple 12"; the word after the
    // last space is "12", so the count is 12. A text without a space is taken whole, and a word
    // that does not start with a number gives 0.
    const std::string rest = text.substr(0, text.size() - kCountSuffix);
    const std::size_t space = rest.find_last_of(' ');
    const std::string word = space == std::string::npos ? rest : rest.substr(space + 1);
    return std::atoi(word.substr(0, kCountDigits).c_str());
}

std::int32_t I32At(const BYTE* bytes) {
    // Built byte by byte, so the data needs no alignment. Each byte is widened to unsigned first,
    // which keeps the shift by 24 clear of the sign bit.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                     static_cast<std::uint32_t>(bytes[2]) << 16 |
                                     static_cast<std::uint32_t>(bytes[3]) << 24);
}

} // namespace

// ---- Writers ----------------------------------------------------------------------------

std::vector<BYTE> CGameMode::WriteActorSnapshot() {
    CSnapshotWriter writer(kActorsBegin);
    // Without a world the chunk still gets its begin and end tags, and the reader accepts it as
    // one with no entries.
    if (m_world != nullptr) {
        for (CGameActor* actor : m_world->actors) {
            if (actor == nullptr) {
                continue;
            }
            const bool walking = actor->m_state == ACTOR_WALK;
            // One test of the state picks both the tag and the packet id. They must stay paired,
            // because the reader allows each tag only its own id.
            writer.Entry(walking ? kWalkingTag : kStandingTag,
                         BuildActorEntryPacket(actor, walking ? kWalkingEntry : kStandingEntry));
            const auto id = static_cast<std::uint32_t>(actor->m_id);
            // The titles follow the actor's own entry, so on reading the actor has been handed
            // over before anything is attached to it.
            if (const UIChatRoomTitle* room = actor->GetChatRoomTitle()) {
                writer.Entry(kChatRoomTag, ChatRoomPacket(id, room->GetRoom()));
            }
            if (actor->GetShopTitle() != nullptr) {
                writer.Entry(kVendingTag, TitlePacket(0x131, id, ShopTitleText(actor->GetShopTitle())));
            }
            if (actor->GetProgressGage() != nullptr) {
                CByteWriter w;
                w.U16(0x2F0);
                w.U32(0);
                // The whole length of the bar in full seconds: 3500 ms between start and end are
                // written as 3.
                w.U32((actor->m_progressEnd - actor->m_progressStart) / 1000);
                writer.Entry(kProgressTag, Bytes(w));
            }
            if (actor->GetBuyingTitle() != nullptr) {
                writer.Entry(kBuyingTag, TitlePacket(0x814, id, ShopTitleText(actor->GetBuyingTitle())));
            }
        }
    }
    return writer.End(kActorsEnd);
}

std::vector<BYTE> CGameMode::WriteGroundItemSnapshot() {
    CSnapshotWriter writer(kItemsBegin);
    if (m_world != nullptr) {
        for (const CItem* item : m_world->items) {
            if (item == nullptr) {
                continue;
            }
            int cellX = 0;
            int cellY = 0;
            int subX = 0;
            int subY = 0;
            // The world position is split into a cell and a finer position inside it, which the
            // packet carries in separate fields.
            WorldToSubCell(item->m_pos.x, item->m_pos.z, &cellX, &cellY, &subX, &subY);
            CByteWriter w;
            w.U16(0x9D);
            w.U32(static_cast<std::uint32_t>(item->m_id));
            w.U32(static_cast<std::uint32_t>(item->m_itemId));
            w.U8(static_cast<std::uint8_t>(item->m_identified));
            w.U16(static_cast<std::uint16_t>(cellX));
            w.U16(static_cast<std::uint16_t>(cellY));
            // The count is recovered from the displayed text by GroundItemCount.
            w.U16(static_cast<std::uint16_t>(GroundItemCount(item->m_name)));
            w.U8(static_cast<std::uint8_t>(subX));
            w.U8(static_cast<std::uint8_t>(subY));
            writer.Entry(kItemTag, Bytes(w));
        }
    }
    return writer.End(kItemsEnd);
}

std::vector<BYTE> CGameMode::WriteGroundSkillSnapshot() {
    CSnapshotWriter writer(kSkillsBegin);
    if (m_world != nullptr) {
        for (CSkill* skill : m_world->groundSkills) {
            if (skill == nullptr) {
                continue;
            }
            int cellX = 0;
            int cellY = 0;
            WorldToCell(skill->m_pos.x, skill->m_pos.z, &cellX, &cellY);
            CByteWriter w;
            w.U16(0x11F);
            w.U32(static_cast<std::uint32_t>(skill->m_unitId));
            w.U32(static_cast<std::uint32_t>(skill->m_creatorId));
            w.U16(static_cast<std::uint16_t>(cellX));
            w.U16(static_cast<std::uint16_t>(cellY));
            w.U8(static_cast<std::uint8_t>(skill->GetDisplayJob()));
            w.U8(1);
            writer.Entry(kSkillTag, Bytes(w));
        }
    }
    return writer.End(kSkillsEnd);
}

std::vector<BYTE> CGameMode::WriteStatusSnapshot() {
    CSnapshotWriter writer(kStatusBegin);
    // Read once, so the remaining times of all the statuses are measured from the same moment.
    const DWORD now = timeGetTime();
    for (const SStatusIconEntry& entry : g_statusIconList) {
        auto time = static_cast<std::uint32_t>(entry.values[0]);
        // 0 and 999999 are marks and not times, so they are kept as they are. A status that ends
        // at tick 90000 with the clock at 60000 is stored as 30000.
        if (time != kPermanentTime && time != 0) {
            time -= now; // the milliseconds left
        }
        CByteWriter w;
        w.I32(entry.statusId);
        w.U32(time);
        // Values 1 to 3 follow the id and the time, which makes up the 20-byte record.
        for (int i = 1; i < 4; ++i) {
            w.I32(entry.values[i]);
        }
        writer.Entry(kStatusTag, Bytes(w));
    }
    return writer.End(kStatusEnd);
}

std::vector<BYTE> CGameMode::WriteEmptySnapshot() { return CSnapshotWriter(kEmptyBegin).End(kEmptyEnd); }

std::vector<BYTE> CGameMode::WriteClickBlockSnapshot() {
    CSnapshotWriter writer(kClickBegin);
    CByteWriter w;
    w.I32(m_clickBlocked);
    writer.Entry(kClickTag, Bytes(w));
    return writer.End(kClickEnd);
}

// ---- Readers ----------------------------------------------------------------------------

int CGameMode::ReadActorSnapshot(const std::vector<BYTE>& chunk) {
    return WalkSnapshot(chunk, kActorsBegin, kActorsEnd, [this](WORD tag, const BYTE* data, std::size_t length) {
        // Each tag admits only the packet ids listed with it. WriteActorSnapshot writes 214 and
        // 217 for the actors themselves; the other numbered forms are only read. An unknown tag is
        // skipped and the walk goes on.
        switch (tag) {
        case kChatRoomTag: HandImage(*this, data, length, {0xD7}); break;
        case kVendingTag: HandImage(*this, data, length, {0x131}); break;
        case kProgressTag: HandImage(*this, data, length, {0x2F0}); break;
        case kBuyingTag: HandImage(*this, data, length, {0x814}); break;
        // The older entry-packet forms.
        case 208: HandImage(*this, data, length, {0x2EC, 0x7F7, 0x856}); break;
        case 210: HandImage(*this, data, length, {0x7F9, 0x857}); break;
        case 212: HandImage(*this, data, length, {0x914}); break;
        case 213: HandImage(*this, data, length, {0x9DB}); break;
        case kWalkingTag: HandImage(*this, data, length, {kWalkingEntry}); break;
        case 215: HandImage(*this, data, length, {0x915}); break;
        case 216: HandImage(*this, data, length, {0x9DD}); break;
        case kStandingTag: HandImage(*this, data, length, {kStandingEntry}); break;
        default: break;
        }
    });
}

int CGameMode::ReadGroundItemSnapshot(const std::vector<BYTE>& chunk) {
    return WalkSnapshot(chunk, kItemsBegin, kItemsEnd, [this](WORD tag, const BYTE* data, std::size_t length) {
        if (tag == kItemTag) {
            HandImage(*this, data, length, {0x9D});
        }
    });
}

int CGameMode::ReadGroundSkillSnapshot(const std::vector<BYTE>& chunk) {
    return WalkSnapshot(chunk, kSkillsBegin, kSkillsEnd, [this](WORD tag, const BYTE* data, std::size_t length) {
        if (tag == kSkillTag) {
            HandImage(*this, data, length, {0x11F});
        } else if (tag == kOldSkillTag) {
            // The ground skill writer does not produce this tag; it is only accepted on reading,
            // with a packet id of its own.
            HandImage(*this, data, length, {0x1C9});
        }
    });
}

int CGameMode::ReadStatusSnapshot(const std::vector<BYTE>& chunk) {
    // An empty chunk returns before the list is touched, so the present statuses stay.
    if (chunk.empty()) {
        return -1;
    }
    // The list goes even when the chunk turns out not to be a status chunk.
    g_statusIconList.clear();
    const int end = WalkSnapshot(chunk, kStatusBegin, kStatusEnd, [](WORD tag, const BYTE* data, std::size_t length) {
        if (tag != kStatusTag) {
            return;
        }
        // The record starts as zeros and takes at most 20 bytes, so values missing from a short
        // entry read as 0 and extra bytes of a long one are ignored.
        BYTE record[kStatusRecordSize] = {};
        std::memcpy(record, data, std::min(length, sizeof(record)));
        SStatusIconEntry entry;
        entry.statusId = I32At(record);
        for (int i = 0; i < 4; ++i) {
            entry.values[i] = I32At(record + 4 + 4 * i);
        }
        const auto time = static_cast<std::uint32_t>(entry.values[0]);
        if (time != kPermanentTime) {
            if (CCooltimerMgr* timers = CCooltimerMgr::GetInstance()) {
                // values[3] is taken off both the time and values[2]. With a time of 30000,
                // values[2] of 60000 and values[3] of 1000, the timer gets 60000, 29000 and 59000.
                timers->AddCooltime(entry.statusId, static_cast<std::uint32_t>(entry.values[2]),
                                    static_cast<int>(time) - entry.values[3], entry.values[2] - entry.values[3]);
            }
        }
        // The time is now one of the replay clock, which starts at 0.
        g_statusIconList.push_back(entry);
    });
    // The flag goes up only for a chunk with the right begin tag. A wrong one returns -1 with the
    // list already emptied and the flag as it was.
    if (end >= 0) {
        g_statusListRestored = 1;
    }
    return end;
}

// Only the frame is checked; entries between the tags are passed over, and the result still tells
// where the chunk ends.
int CGameMode::ReadEmptySnapshot(const std::vector<BYTE>& chunk) {
    return WalkSnapshot(chunk, kEmptyBegin, kEmptyEnd, [](WORD, const BYTE*, std::size_t) {});
}

int CGameMode::ReadClickBlockSnapshot(const std::vector<BYTE>& chunk) {
    return WalkSnapshot(chunk, kClickBegin, kClickEnd, [this](WORD tag, const BYTE* data, std::size_t length) {
        if (tag == kClickTag) {
            BYTE value[4] = {};
            // A short entry is filled up with zeros, and if there are several click entries the
            // last one counts.
            std::memcpy(value, data, std::min<std::size_t>(length, sizeof(value)));
            m_clickBlocked = I32At(value);
        }
    });
}
