// The route guide in a replay: its state as the recording's navigation block, and the
// guide calls written as navigation events while recording.
#include <algorithm>
#include <cstring>

#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

// Turns the route guide's state into a run of tagged chunks and back, and writes guide starts as
// fixed-size event records while a replay is recorded. MakeReplaySnapshot sends the guide's fields
// through CSnapshotWriter, framed by a begin and an end tag; RestoreReplaySnapshot walks the
// chunks and hands those inside the frame to RestoreChunk, which fills the same members. Maps,
// objects and links are saved as descriptions, not pointers, and looked up again in the map data
// on restore. The tags below tie the two directions together, so a change on one side needs the
// same change on the other.
enum : WORD {
    kBegin = 8000,
    kEnd = 8001,
    kPermit202to204 = 8002,
    kUseScrolls = 8003,
    kPermit205 = 8004,
    kRouteVariant = 8005,
    kResult = 8006,
    kSelected = 8007,
    kTarget = 8008,
    kReserved1 = 8009,
    kReserved2 = 8010,
    kWindowFlag = 8011,
    kGuideMode = 8012,
    kGuideStarted = 8013,
    kSearchKind = 8014,
    kLabel = 8015,
    kPreviewKind = 8016,
    kPathShown = 8017,
    kRouteCost = 8018,
    kOnFinalLeg = 8019,
    kCurrentStep = 8020,
    kPathEnds = 8021,
    kRouteLink = 8022,
    kNoWindow = 8023,
};

constexpr WORD kGuideEvent = 910;
constexpr WORD kPositionEvent = 912;
// Whole record length: 6 bytes of head, 30 of name, 4 for the kind, 1 each for the options and the
// window flag, and 12 for x, y and job id, which makes 54. A field added to RecordStartGuide must
// be added here too.
constexpr std::size_t kGuideEventSize = 54;
// 6 bytes of head, 30 of name and two 4-byte coordinates make 44.
constexpr std::size_t kPositionEventSize = 44;
constexpr std::size_t kNameField = 30;

// Collects chunks in one growing byte vector, in call order. The typed helpers fix the width of
// each value, and RestoreChunk has to read a tag back with the matching width.
class CSnapshotWriter {
public:
    void Entry(WORD tag, const void* data, std::size_t length) {
        AppendWndStateChunk(m_bytes, MakeWndStateChunk(tag, data, static_cast<DWORD>(length)));
    }
    void Int(WORD tag, std::int32_t value) {
        CByteWriter writer;
        writer.I32(value);
        Entry(tag, writer.Data().data(), writer.Size());
    }
    void Byte(WORD tag, bool value) {
        const BYTE byte = value ? 1 : 0;
        Entry(tag, &byte, 1);
    }
    void Bytes(WORD tag, const std::vector<BYTE>& bytes) { Entry(tag, bytes.data(), bytes.size()); }
    // Moves the buffer out, so this has to be the last call on a writer.
    std::vector<BYTE> Take() { return std::move(m_bytes); }

private:
    std::vector<BYTE> m_bytes;
};

// The length prefix has 16 bits, so longer text is cut to 65535 bytes. Prefix and payload use the
// same capped length; otherwise the reader would lose its place in the fields that follow.
void WriteText16(CByteWriter& writer, const std::string& text) {
    const std::size_t length = std::min<std::size_t>(text.size(), 0xFFFF);
    writer.U16(static_cast<std::uint16_t>(length));
    writer.Bytes(text.data(), length);
}

bool ReadText16(CByteReader& reader, std::string& text) {
    std::uint16_t length = 0;
    // The payload is checked against the remaining bytes before Current() is used, so a cut-off
    // text fails here with the output string unchanged.
    if (!reader.U16(length) || !reader.Has(length)) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(reader.Current()), length);
    reader.Skip(length);
    return true;
}

// The fields an object's and a link's bytes start with.
struct SObjectFields {
    std::int32_t type = 0;
    std::int32_t jobId = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string name;
    std::string sprite;
    std::string mapName;

    // Reads in exactly the order WriteObjectFields writes. The chain stops at the first field that
    // fails, leaving the later ones at their defaults, so callers drop the whole object on false.
    bool Read(CByteReader& reader) {
        return reader.I32(type) && reader.I32(jobId) && reader.I32(x) && reader.I32(y) && ReadText16(reader, name) &&
               ReadText16(reader, sprite) && ReadText16(reader, mapName);
    }
};

void WriteObjectFields(CByteWriter& writer, const CNavi_Object& object, const CNavi_ObjectList* map) {
    const auto [x, y] = object.GetPosition();
    writer.I32(object.GetType());
    writer.I32(object.GetJobId());
    writer.I32(x);
    writer.I32(y);
    WriteText16(writer, object.GetName());
    WriteText16(writer, object.GetSpriteName());
    // An object without a map still gets an empty map name, which keeps the layout the same for
    // the reader.
    WriteText16(writer, map != nullptr ? map->GetName() : std::string());
}

// A navigation event's 30-byte name: NUL padded, a longer name cut to 29 bytes.
void WriteNameField(CByteWriter& writer, const std::string& name) {
    char field[kNameField] = {};
    std::memcpy(field, name.data(), std::min(name.size(), kNameField - 1));
    writer.Bytes(field, kNameField);
}

// The size given here is that of the whole record, these three 16-bit values included, not just of
// the fields that follow.
std::string EventHead(WORD event, std::size_t size) {
    CByteWriter writer;
    writer.U16(kReplayUIEventPacket);
    writer.U16(event);
    writer.U16(static_cast<std::uint16_t>(size));
    return writer.Data();
}

std::vector<BYTE> ToBytes(const std::string& bytes) { return std::vector<BYTE>(bytes.begin(), bytes.end()); }

} // namespace

// ---- Byte forms ---------------------------------------------------------------------

std::vector<BYTE> CNaviMgr::WriteObjectBytes(const CNavi_Object& object) {
    CByteWriter writer;
    WriteObjectFields(writer, object, object.GetMap());
    return ToBytes(writer.Data());
}

std::vector<BYTE> CNaviMgr::WriteLinkBytes(const CNavi_Link& link) {
    CByteWriter writer;
    // The link's source map goes into the common fields and its destination follows them.
    // ReadLinkBytes needs both names to find the link again.
    WriteObjectFields(writer, link, link.GetSourceMap());
    const auto [x, y] = link.GetDestPosition();
    writer.I32(x);
    writer.I32(y);
    WriteText16(writer, link.GetDestMapName());
    return ToBytes(writer.Data());
}

// Gives the kind as 4 bytes followed by a form that depends on it: a bare map name for kinds 0 and
// 1, the object's fields for 2 and 3. The map name has no length of its own; it runs to the end of
// the chunk. A null entry gives no bytes, which MakeReplaySnapshot takes as "write no chunk".
std::vector<BYTE> CNaviMgr::WriteEntryBytes(const SNaviSearchResult& entry) {
    if (entry.entry == nullptr) {
        return {};
    }
    CByteWriter writer;
    writer.I32(entry.kind);
    std::vector<BYTE> bytes = ToBytes(writer.Data());
    std::vector<BYTE> rest;
    if (entry.kind == 0 || entry.kind == 1) {
        const std::string& name = entry.Map()->GetName();
        rest.assign(name.begin(), name.end());
    } else if (entry.kind == 2 || entry.kind == 3) {
        rest = WriteObjectBytes(*entry.Object());
    }
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// Finds the map's own record that matches the saved fields; nothing is created. It returns null
// when the bytes are short, the type lies outside 100-198 and 300-398, the map is unknown or no
// record matches.
CNavi_Object* CNaviMgr::ReadObjectBytes(const BYTE* bytes, std::size_t size) const {
    CByteReader reader(bytes, size);
    SObjectFields fields;
    if (!fields.Read(reader)) {
        return nullptr;
    }
    const bool objectType = (fields.type >= 100 && fields.type <= 198) || (fields.type >= 300 && fields.type <= 398);
    CNavi_ObjectList* map = objectType ? FindMap(fields.mapName) : nullptr;
    if (map == nullptr) {
        return nullptr;
    }
    // Types 100 to 104 are looked up by cell, and the name must match as well, so a different
    // character now standing on that cell is not taken for the saved one. Higher types are looked
    // up by name alone, their cell being ignored.
    if (fields.type <= 104) {
        CNavi_Object* npc = map->FindNpcAt(fields.x, fields.y);
        return npc != nullptr && npc->GetName() == fields.name ? npc : nullptr;
    }
    return map->FindMonsterByName(fields.name);
}

CNavi_Link* CNaviMgr::ReadLinkBytes(const BYTE* bytes, std::size_t size) const {
    CByteReader reader(bytes, size);
    SObjectFields fields;
    std::int32_t destX = 0;
    std::int32_t destY = 0;
    std::string destName;
    if (!fields.Read(reader) || !reader.I32(destX) || !reader.I32(destY) || !ReadText16(reader, destName)) {
        return nullptr;
    }
    // Scroll links are never restored.
    if (fields.type < 199 || fields.type > 299) {
        return nullptr;
    }
    CNavi_ObjectList* source = FindMap(fields.mapName);
    CNavi_ObjectList* dest = FindMap(destName);
    if (source == nullptr || dest == nullptr) {
        return nullptr;
    }
    // A temporary link that serves only as the search key. What is returned is the link
    // FindSameLink finds on the source map, never this local.
    const CNavi_Link probe(fields.type, fields.jobId, fields.name.c_str(), fields.sprite.c_str(), fields.x, fields.y,
                           source, dest, destX, destY);
    return source->FindSameLink(probe);
}

SNaviSearchResult CNaviMgr::ReadEntryBytes(const BYTE* bytes, std::size_t size) const {
    CByteReader reader(bytes, size);
    std::int32_t kind = 0;
    if (!reader.I32(kind)) {
        return SNaviSearchResult();
    }
    // What is left after the 4-byte kind belongs to the entry, so the size of the chunk sets the
    // length of a map name.
    const BYTE* rest = bytes + reader.Position();
    const std::size_t restSize = reader.Remaining();
    if (kind == 0 || kind == 1) {
        const std::string name(reinterpret_cast<const char*>(rest), restSize);
        if (CNavi_ObjectList* map = FindMap(name)) {
            return SNaviSearchResult(kind, map, -1, -1, std::string());
        }
        return SNaviSearchResult(0, nullptr, -1, -1, std::string());
    }
    // Only characters and monsters are written with their object: any other kind (a route
    // step) comes back as no entry, as it was written.
    if (restSize == 0 || (kind != 2 && kind != 3)) {
        return SNaviSearchResult();
    }
    // The object may be null here, for a monster the map data no longer has for example; the kind
    // is kept even so. Cell and text are not part of the saved form and come back as -1, -1 and
    // empty.
    return SNaviSearchResult(kind, ReadObjectBytes(rest, restSize), -1, -1, std::string());
}

// ---- Snapshot -----------------------------------------------------------------------

std::vector<BYTE> CNaviMgr::MakeReplaySnapshot() const {
    CSnapshotWriter writer;
    writer.Entry(kBegin, nullptr, 0);
    writer.Byte(kPermit202to204, permitLinks202to204);
    writer.Byte(kUseScrolls, useScrolls);
    writer.Byte(kPermit205, permitLinks205);
    writer.Int(kRouteVariant, routeVariant);
    for (const CNavi_Link* link : route) {
        // Null steps are skipped, so a restored route can be shorter than the recorded one.
        if (link != nullptr) {
            writer.Bytes(kRouteLink, WriteLinkBytes(*link));
        }
    }
    writer.Int(kReserved1, reserved1);
    writer.Int(kReserved2, reserved2);
    writer.Byte(kWindowFlag, windowFlag);
    writer.Int(kGuideStarted, guideStarted);
    writer.Int(kSearchKind, searchKind);
    writer.Int(kPreviewKind, previewKind);
    writer.Byte(kPathShown, pathShown);
    writer.Int(kRouteCost, routeCost);
    writer.Byte(kOnFinalLeg, onFinalLeg);
    writer.Int(kCurrentStep, currentStep);
    writer.Byte(kNoWindow, noWindow);
    writer.Int(kGuideMode, guideMode);
    if (!label.empty()) {
        writer.Entry(kLabel, label.data(), label.size());
    }
    for (const SNaviSearchResult& result : results) {
        const std::vector<BYTE> bytes = WriteEntryBytes(result);
        if (!bytes.empty()) {
            writer.Bytes(kResult, bytes);
        }
    }
    const std::vector<BYTE> selectedBytes = WriteEntryBytes(selected);
    if (!selectedBytes.empty()) {
        writer.Bytes(kSelected, selectedBytes);
    }
    const std::vector<BYTE> targetBytes = WriteEntryBytes(target);
    if (!targetBytes.empty()) {
        writer.Bytes(kTarget, targetBytes);
    }
    const std::vector<CPathCell>& cells = cellPath.GetCells();
    // Only the first and last cells are kept, and only when the path has at least two. This chunk
    // comes after the target's, so target is already set when the restore calls SetGoalFromTarget.
    if (cells.size() > 1) {
        CByteWriter ends;
        ends.I32(cells.front().x);
        ends.I32(cells.front().y);
        ends.I32(cells.back().x);
        ends.I32(cells.back().y);
        writer.Bytes(kPathEnds, ToBytes(ends.Data()));
    }
    writer.Entry(kEnd, nullptr, 0);
    return writer.Take();
}

namespace {

// An empty chunk leaves the field as it was; any non-zero byte counts as true.
void CopyByte(bool& field, const BYTE* data, DWORD length) {
    if (length >= 1) {
        field = data[0] != 0;
    }
}

} // namespace

// Applies one chunk to the member its tag stands for. Results and route links append, while the
// other tags overwrite. An unknown tag is ignored, so the walk simply goes on to the next chunk.
void CNaviMgr::RestoreChunk(WORD tag, const BYTE* data, DWORD length) {
    switch (tag) {
    case kPermit202to204: CopyByte(permitLinks202to204, data, length); break;
    case kUseScrolls: CopyByte(useScrolls, data, length); break;
    case kPermit205: CopyByte(permitLinks205, data, length); break;
    case kRouteVariant: CopyWndStateChunk(data, length, routeVariant); break;
    case kReserved1: CopyWndStateChunk(data, length, reserved1); break;
    case kReserved2: CopyWndStateChunk(data, length, reserved2); break;
    case kWindowFlag: CopyByte(windowFlag, data, length); break;
    case kGuideMode: CopyWndStateChunk(data, length, guideMode); break;
    case kGuideStarted: CopyWndStateChunk(data, length, guideStarted); break;
    case kSearchKind: CopyWndStateChunk(data, length, searchKind); break;
    case kPreviewKind: CopyWndStateChunk(data, length, previewKind); break;
    case kPathShown: CopyByte(pathShown, data, length); break;
    case kRouteCost: CopyWndStateChunk(data, length, routeCost); break;
    case kOnFinalLeg: CopyByte(onFinalLeg, data, length); break;
    case kCurrentStep: CopyWndStateChunk(data, length, currentStep); break;
    case kNoWindow: CopyByte(noWindow, data, length); break;
    case kLabel: label.assign(reinterpret_cast<const char*>(data), length); break;
    case kResult: {
        const SNaviSearchResult entry = ReadEntryBytes(data, length);
        // A result whose map or object cannot be found is left out, so indexes into the restored
        // list can differ from those at recording time.
        if (entry.entry != nullptr) {
            results.push_back(entry);
        }
        break;
    }
    case kSelected: selected = ReadEntryBytes(data, length); break;
    case kTarget: target = ReadEntryBytes(data, length); break;
    case kPathEnds: {
        CByteReader reader(data, length);
        // Steps over the first cell's x and y; only the last cell is used, as the goal.
        reader.Skip(8);
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (reader.I32(x) && reader.I32(y)) {
            SetGoalFromTarget(x, y);
            UseWorldAttr();
        }
        break;
    }
    case kRouteLink:
        // A link that cannot be found again is left out of the route instead of being stored as
        // null.
        if (CNavi_Link* link = ReadLinkBytes(data, length)) {
            route.push_back(link);
        }
        break;
    default: break;
    }
}

// Returns the number of bytes consumed, or -1 when there is no begin chunk. The window is deleted
// and the state reset before the bytes are checked, so even a refused snapshot leaves the guide
// cleared.
int CNaviMgr::RestoreReplaySnapshot(const BYTE* bytes, std::size_t size) {
    g_windowMgr.DeleteWindow(WID_NAVIGATIONV4WND);
    Reset(true);
    SWndStateChunkHeader header;
    if (bytes == nullptr || size == 0 || !header.Read(bytes, size, 0) || header.tag != kBegin) {
        return -1;
    }
    // The begin chunk is taken to carry no data, as it is written; its length field is not looked
    // at.
    std::size_t position = SWndStateChunkHeader::kSize;
    while (position < size) {
        // A head or a chunk that runs past the end ends the restore with what was read.
        if (!header.Read(bytes, size, position)) {
            return static_cast<int>(position);
        }
        const std::size_t data = position + SWndStateChunkHeader::kSize;
        // Compares with the room left instead of adding the length to the offset, which could wrap
        // for a huge length. With size 100 and data at 90, a length of 20 exceeds the 10 left, and
        // the start of that chunk's header is returned.
        if (header.length > size - data) {
            return static_cast<int>(position);
        }
        position = data + header.length;
        if (header.tag == kEnd) {
            // Runs only once the end tag is reached, after the other chunks have been applied. A
            // snapshot that stops early keeps the fields read so far but never gets this call.
            // Bytes after the end chunk are not read.
            OnMapEnter();
            break;
        }
        RestoreChunk(header.tag, bytes + data, header.length);
    }
    return static_cast<int>(position);
}

// ---- Navigation events --------------------------------------------------------------

int CNaviMgr::RecordStartGuide(const std::string& mapName, int kind, int options, bool noWindowFlag, int x, int y,
                               int jobId) {
    if (!IsReplayRecording()) {
        return 0;
    }
    CByteWriter writer;
    WriteNameField(writer, mapName);
    writer.I32(kind);
    // One byte holds the options, so only the low 8 bits of the value reach the record.
    writer.U8(static_cast<std::uint8_t>(options));
    writer.U8(noWindowFlag ? 1 : 0);
    writer.I32(x);
    writer.I32(y);
    writer.I32(jobId);
    const std::string record = EventHead(kGuideEvent, kGuideEventSize) + writer.Data();
    return WriteReplayUIRecord(record, kReplayStampNone) ? static_cast<int>(kGuideEventSize) : 0;
}

int CNaviMgr::RecordStartGuideToPosition(const std::string& mapName, int x, int y) {
    if (!IsReplayRecording()) {
        return 0;
    }
    CByteWriter writer;
    WriteNameField(writer, mapName);
    writer.I32(x);
    writer.I32(y);
    const std::string record = EventHead(kPositionEvent, kPositionEventSize) + writer.Data();
    return WriteReplayUIRecord(record, kReplayStampNone) ? static_cast<int>(kPositionEventSize) : 0;
}
