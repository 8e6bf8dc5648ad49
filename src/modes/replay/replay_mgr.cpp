/*
 * Records the packets of a game session into a file and feeds them back by time. A recording goes
 * from StartReplayRecording through the snapshot chunks, the info chunk and the directory to a
 * stream of timed records, and Close completes the header. Playback opens the file, lets Rewind
 * find the stream, moves the clock with Tick and takes due records with NextPacket. Both
 * directions share m_position and m_recordIndex, which must advance together. The two stamps in
 * the header key the scrambling, so they have to be set before anything scrambled is written or
 * read.
 */
#include "modes/replay/replay_mgr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "locale/msg_str.h"
#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_snapshot.h"
#include "net/packet_length_table.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/message_box.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/wnd_state_chunk.h"

int g_isReplayPlayback = 0;

namespace {

CReplayMgr* g_replayMgr = nullptr;

// Info-chunk tags.
constexpr WORD kInfoBegin = 950;
constexpr WORD kInfoEnd = 951;
constexpr WORD kInfoMagic = 960;
constexpr WORD kInfoServiceType = 961;
constexpr WORD kInfoServerType = 962;
constexpr WORD kInfoSex = 963;
constexpr WORD kInfoName = 964;
constexpr WORD kInfoMap = 965;
constexpr WORD kInfoMapProperty = 966;
constexpr WORD kInfoCellX = 967;
constexpr WORD kInfoCellY = 968;
constexpr WORD kInfoDirection = 969;
constexpr WORD kInfoTotalTime = 970;
constexpr WORD kInfoRecordCount = 971;
constexpr WORD kInfoEndOffset = 972;
constexpr WORD kInfoOptions = 973;

// Kept map-property packets, written first by the next recording.
constexpr int kMapPropertyPacket = 0x99B;
constexpr int kMapPropertyPacketOld = 0x1D6;
constexpr int kMapChangePacket = 0x91;
constexpr int kMapChangeServerPacket = 0x92;
// IsPacketRecorded lets flagged ids up to 140 pass before it looks here, so an id added below 141
// would have no effect.
constexpr int kChatPackets[] = {141, 142, 151, 265, 383, 732};
constexpr int kChatOption = 6;

// Recording start: the name-taken box, the announcement and its colour, and the line
// that says a start failed.
constexpr int kNameTakenMsg = 1989;
constexpr int kRecordingStartedMsg = 1990;
constexpr int kRecordingLineColour = 0x62B0FF;
const char kRecordingFailedText[] = "The replay file could not be written; recording did not start.";

constexpr float kSpeeds[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f};
constexpr float kDelayFactors[] = {1.4f, 1.2f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f};

// "<< Tessaran Replay File Version 0.05 >>\r\n ※ Do not modify file! " in code page 949.
const char kTextHeader[] = "<< Tessaran Replay File Version 0.05 >>\r\n \xA1\xD8 Do not modify file! ";

void AppendEntry(std::vector<BYTE>& chunk, WORD tag, const void* data, DWORD length) {
    AppendWndStateChunk(chunk, MakeWndStateChunk(tag, data, length));
}

void AppendDword(std::vector<BYTE>& chunk, WORD tag, DWORD value) {
    CByteWriter writer;
    writer.U32(value);
    AppendEntry(chunk, tag, writer.Data().data(), 4);
}

// Copies at most the field's size; the rest of the field keeps its bytes.
void CopyField(void* field, std::size_t fieldSize, const BYTE* data, DWORD length) {
    std::memcpy(field, data, std::min<std::size_t>(fieldSize, length));
}

// The entry's bytes go into the low bytes of the field (little-endian), the rest stay.
void CopyDword(DWORD& field, const BYTE* data, DWORD length) {
    // A field of 0x11223344 given the two bytes AA BB becomes 0x1122BBAA; four or more bytes
    // replace it whole.
    BYTE bytes[4] = {static_cast<BYTE>(field), static_cast<BYTE>(field >> 8), static_cast<BYTE>(field >> 16),
                     static_cast<BYTE>(field >> 24)};
    CopyField(bytes, sizeof(bytes), data, length);
    field = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
            static_cast<DWORD>(bytes[3]) << 24;
}

} // namespace

CReplayMgr* GetReplayMgr() {
    if (g_replayMgr == nullptr) {
        static const bool destroyedAtExit = std::atexit(DestroyReplayMgr) == 0;
        (void)destroyedAtExit;
        g_replayMgr = new CReplayMgr;
        // The windows ask the manager for its state and options and hand it their events.
        ReplayUILink link;
        // The callbacks read the global pointer when they run and do not test it, so they may stay
        // installed only while the manager exists.
        link.state = [] { return g_replayMgr->GetState(); };
        link.writeRecord = [](int length, const BYTE* bytes, int stampKind, int offset) {
            return g_replayMgr->GetState() == REPLAY_REC && g_replayMgr->WriteRecord(length, bytes, stampKind, offset);
        };
        link.optionByte = [](int index) {
            return index >= 0 && index < SReplayHeader::kOptionCount ? g_replayMgr->m_header.options[index] : 1;
        };
        SetReplayUILink(std::move(link));
    }
    return g_replayMgr;
}

void DestroyReplayMgr() {
    if (g_replayMgr != nullptr) {
        // The link goes first, because its callbacks would reach through the pointer that is about
        // to become null.
        SetReplayUILink(ReplayUILink{});
    }
    delete g_replayMgr;
    g_replayMgr = nullptr;
    g_isReplayPlayback = 0;
}

// Packs the time into two words: year in the low half of the first, then month and day; the second
// keeps its low byte zero and holds hour, minute and second above it. 14:30:05 gives a stamp2 of
// 0x051E0E00. Scramble derives its keys from both words.
void MakeReplayStamps(const SYSTEMTIME& time, DWORD& stamp1, DWORD& stamp2) {
    stamp1 = static_cast<DWORD>(time.wYear) | static_cast<DWORD>(time.wMonth & 0xFF) << 16 |
             static_cast<DWORD>(time.wDay & 0xFF) << 24;
    stamp2 = static_cast<DWORD>(time.wHour & 0xFF) << 8 | static_cast<DWORD>(time.wMinute & 0xFF) << 16 |
             static_cast<DWORD>(time.wSecond & 0xFF) << 24;
}

// Returns 1 with the recording running, -2 for a refused name and 0 for other failures. The order
// is fixed: session stamps before the first chunk, chunks before the header, header before the
// records, and the clock last.
int StartReplayRecording(const SReplaySession& session, CReplayFileList& files) {
    CReplayMgr& mgr = *GetReplayMgr();
    mgr.ResetHeader();
    mgr.SetSessionInfo(session.stamp1, session.stamp2, session.charName, session.mapField, session.mapProperty,
                       session.cellX, session.cellY, session.direction, session.serviceType, session.serverType,
                       session.sex);
    files.SetReplayMgr(&mgr);
    const int opened = files.Open(REPLAY_OPEN_WRITE);
    if (opened != 1) {
        mgr.SetState(REPLAY_IDLE);
        if (opened == -2) {
            MessageBoxA(nullptr, MsgStr(kNameTakenMsg), "message", MB_OK);
        }
        return opened;
    }
    mgr.SetState(REPLAY_REC);
    bool written = true;
    for (const SReplayChunkOwner& owner : GetReplayChunkOwners()) {
        std::vector<BYTE> bytes = owner.write ? owner.write() : std::vector<BYTE>{};
        // An owner with nothing to store is skipped; WriteChunk refuses empty bytes, and that
        // refusal would otherwise count as a failed start.
        if (!bytes.empty() && !mgr.WriteChunk(owner.id, std::move(bytes), REPLAY_CHUNK_APPEND)) {
            written = false;
            break;
        }
    }
    if (!written || !mgr.WriteHeader(REPLAY_HEADER_START)) {
        // Nothing half-written stays behind, and the user is told.
        mgr.Discard();
        mgr.SetState(REPLAY_IDLE);
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(kRecordingFailedText),
                            kRecordingLineColour, 0, 0);
        return 0;
    }
    // BeginRecords enters the stream's offset only while m_recordIndex is 0, so a record written
    // before it would leave the stream out of the directory.
    mgr.BeginRecords();
    mgr.WriteInitialRecords();
    mgr.StartClock();
    // Announced only once the file holds its snapshot and header.
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kRecordingStartedMsg)),
                        kRecordingLineColour, 0, 0);
    return 1;
}

bool StopReplayRecording(DWORD* totalHms) {
    *totalHms = 0;
    CReplayMgr* mgr = GetReplayMgr();
    if (mgr == nullptr || mgr->GetState() != REPLAY_REC) {
        return false;
    }
    // Leaving REPLAY_REC first stops the windows' records, and the total time must be in the
    // header before Close writes the info chunk for the last time.
    mgr->SetState(REPLAY_IDLE);
    mgr->StampTotalTime();
    *totalHms = mgr->GetTotalTimeHMS();
    return mgr->Close();
}

CReplayMgr::CReplayMgr() : m_store(kStoreSize) {
    m_store[kMapPropertyPacket].keep = 1;
    m_store[kMapPropertyPacketOld].keep = 1;
    std::fill(std::begin(m_header.options), std::end(m_header.options), BYTE{1});
    ResetHeader();
    m_lastTickTime = timeGetTime();
}

CReplayMgr::~CReplayMgr() { Close(); }

// Other values outside 1 to 8 become REPLAY_IDLE, while the two alias values change m_state and
// leave g_isReplayPlayback as it was. Each call ends the feeding of leftover records, so Tick
// raises that flag again after its own call.
void CReplayMgr::SetState(int state) {
    m_feedingToEnd = false;
    if (state == REPLAY_IDLE_ALIAS) {
        m_state = REPLAY_IDLE;
        return;
    }
    if (state == REPLAY_PLAY_STOP_ALIAS) {
        m_state = REPLAY_PLAY_STOP;
        return;
    }
    m_state = state >= 1 && state <= 8 ? state : REPLAY_IDLE;
    if (state >= REPLAY_PLAY_STOP && state <= REPLAY_PLAY_MAPCHANGE) {
        g_isReplayPlayback = 1;
    } else if (state >= REPLAY_IDLE && state <= REPLAY_REC_MAPCHANGE) {
        g_isReplayPlayback = 0;
    }
}

// Gives a fresh header that keeps only the option bytes. A file still open is closed as it stands,
// without the final header that Close would write; the directory is left alone.
void CReplayMgr::ResetHeader() {
    BYTE options[SReplayHeader::kOptionCount];
    std::memcpy(options, m_header.options, sizeof(options));
    m_header = SReplayHeader{};
    std::memcpy(m_header.options, options, sizeof(options));
    m_header.magic = REPLAY_MAGIC_RECORDING;
    m_header.magicCopy = REPLAY_MAGIC_RECORDING;
    m_recordIndex = 0;
    m_openMode = -1;
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_position = 0;
}

void CReplayMgr::ClearHeaderAndDirectory() {
    ResetHeader();
    for (SReplayDirEntry& entry : m_directory) {
        entry = SReplayDirEntry{};
    }
    m_fileLength = 0;
}

// ---- File ---------------------------------------------------------------------------

bool CReplayMgr::Open(const std::string& path, int mode) {
    if (path.empty()) {
        return false;
    }
    Close();
    if (mode == REPLAY_OPEN_READ) {
        // Nothing of an earlier file survives into this one.
        ClearHeaderAndDirectory();
    }
    // When writing, the header is left alone here because the session information is set before
    // the file is opened; the directory must still be emptied, or FindEntry would offer chunks of
    // an earlier file.
    for (SReplayDirEntry& entry : m_directory) {
        entry = SReplayDirEntry{};
    }
    m_path = path;
    const std::string host = platform::MapPath(path);
    m_file = std::fopen(host.c_str(), mode == REPLAY_OPEN_READ ? "rb" : "wb");
    if (m_file == nullptr) {
        return false;
    }
    m_openMode = mode == REPLAY_OPEN_READ ? REPLAY_OPEN_READ : REPLAY_OPEN_WRITE;
    m_readOffset = kUnknownOffset;
    m_checkpointCount = 0;
    m_feedingToEnd = false;
    if (m_openMode == REPLAY_OPEN_WRITE) {
        m_position = kFirstChunkOffset;
        m_recordIndex = 0;
        return true;
    }
    // The length comes before ReadHeader, because ReadAt checks each read against it. Finding it
    // moves the stream, so the remembered read offset is dropped.
    std::fseek(m_file, 0, SEEK_END);
    const long length = std::ftell(m_file);
    m_readOffset = kUnknownOffset;
    m_fileLength = length > 0 ? static_cast<DWORD>(length) : 0;
    if (!ReadHeader()) {
        // This also closes the file, so a failed Open leaves nothing open.
        ClearHeaderAndDirectory();
        return false;
    }
    return true;
}

// Ends a recording without keeping it. A file opened for playback is closed but not removed, and
// after Close there is no write mode left to remove by.
void CReplayMgr::Discard() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (m_openMode == REPLAY_OPEN_WRITE && !m_path.empty()) {
        std::remove(platform::MapPath(m_path).c_str());
    }
    m_openMode = -1;
}

// Returns false when no file is open, when the final header could not be written, or when fclose
// fails to flush what the stream still held.
bool CReplayMgr::Close() {
    if (m_file == nullptr) {
        return false;
    }
    bool written = true;
    if (m_openMode == REPLAY_OPEN_WRITE) {
        written = WriteHeader(REPLAY_HEADER_FINAL);
    }
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    m_openMode = -1;
    return written;
}

bool CReplayMgr::WriteAt(DWORD offset, const void* bytes, std::size_t size) {
    m_readOffset = kUnknownOffset;
    if (m_file == nullptr || std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0) {
        return false;
    }
    return std::fwrite(bytes, 1, size, m_file) == size;
}

bool CReplayMgr::ReadAt(DWORD offset, void* bytes, std::size_t size) {
    // The sum is taken in 64 bits: offset 0xFFFFFFF0 plus 32 would wrap to 16 in 32 bits and pass.
    if (m_file == nullptr || static_cast<std::uint64_t>(offset) + size > m_fileLength) {
        return false;
    }
    // Reading on from where the last read ended keeps the stream's buffer.
    if (offset != m_readOffset && std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0) {
        m_readOffset = kUnknownOffset;
        return false;
    }
    const bool read = std::fread(bytes, 1, size, m_file) == size;
    m_readOffset = read ? offset + static_cast<DWORD>(size) : kUnknownOffset;
    return read;
}

// Fills the header and directory from the file. The stamps come first, since the info chunk can
// only be unscrambled with them, and the directory next, since it tells where that chunk lies.
bool CReplayMgr::ReadHeader() {
    BYTE head[12];
    if (!ReadAt(kMagicOffset, head, sizeof(head))) {
        return false;
    }
    CByteReader reader(head, sizeof(head));
    m_header.magic = reader.U32();
    m_header.stamp1 = reader.U32();
    m_header.stamp2 = reader.U32();
    if (m_header.magic != REPLAY_MAGIC_RECORDING && m_header.magic != REPLAY_MAGIC_CHECKPOINT) {
        return false;
    }
    for (DWORD i = 0; i < REPLAY_CHUNK_COUNT; ++i) {
        BYTE raw[kDirEntrySize];
        if (!ReadAt(kDirectoryOffset + i * kDirEntrySize, raw, sizeof(raw))) {
            break;
        }
        CByteReader entryReader(raw, sizeof(raw));
        SReplayDirEntry entry;
        entry.id = entryReader.U16();
        entry.size = entryReader.U32();
        entry.offset = entryReader.U32();
        if (entry.id >= REPLAY_CHUNK_COUNT) {
            break;
        }
        // An entry pointing past the file is not kept: its chunk reads as missing.
        if (static_cast<std::uint64_t>(entry.offset) + entry.size > m_fileLength) {
            continue;
        }
        m_directory[entry.id] = entry;
    }
    return ParseInfoChunk(ReadChunk(REPLAY_CHUNK_INFO));
}

const SReplayDirEntry* CReplayMgr::FindEntry(int id) const {
    if (id < 1 || id >= REPLAY_CHUNK_COUNT) {
        return nullptr;
    }
    if (m_directory[id].id == id) {
        return &m_directory[id];
    }
    for (const SReplayDirEntry& entry : m_directory) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

// Takes the bytes by value because they are scrambled in place. Appending moves m_position, which
// the records use too, so chunks are appended before BeginRecords; later they would stand inside
// the record stream. Rewriting keeps the stored size and place, cutting or zero-filling the bytes
// to fit.
bool CReplayMgr::WriteChunk(int id, std::vector<BYTE> bytes, int mode) {
    if (id < 1 || id >= REPLAY_CHUNK_COUNT || bytes.empty() || m_file == nullptr || m_openMode != REPLAY_OPEN_WRITE) {
        return false;
    }
    SReplayDirEntry& entry = m_directory[id];
    if (mode == REPLAY_CHUNK_REWRITE) {
        if (entry.id != id || entry.offset == 0) {
            return false;
        }
        bytes.resize(entry.size);
        Scramble(static_cast<DWORD>(bytes.size()), bytes.data());
        return WriteAt(entry.offset, bytes.data(), bytes.size());
    }
    entry.id = static_cast<WORD>(id);
    entry.size = static_cast<DWORD>(bytes.size());
    entry.offset = m_position;
    m_position += entry.size;
    Scramble(static_cast<DWORD>(bytes.size()), bytes.data());
    return WriteAt(entry.offset, bytes.data(), bytes.size());
}

// Returns an empty vector for a chunk that is missing, empty or unreadable. The entry BeginRecords
// makes for the record stream has size 0, so it comes out empty here too and is read record by
// record instead.
std::vector<BYTE> CReplayMgr::ReadChunk(int id) {
    const SReplayDirEntry* entry = FindEntry(id);
    if (entry == nullptr || entry->size == 0 || entry->offset == 0 || m_file == nullptr) {
        return {};
    }
    if (static_cast<std::uint64_t>(entry->offset) + entry->size > m_fileLength) {
        return {};
    }
    std::vector<BYTE> bytes(entry->size);
    if (!ReadAt(entry->offset, bytes.data(), bytes.size())) {
        return {};
    }
    Scramble(static_cast<DWORD>(bytes.size()), bytes.data());
    return bytes;
}

// XORs the buffer with a running key, so a second call with the same stamps restores it. The
// counter restarts at each call, which lets a chunk or record be unscrambled on its own. With
// m_keyA 5 and m_keyB 3 the first two keys are 18 and 21. The last one to three bytes are left as
// they are when the length is no multiple of four: of 10 bytes, 8 are treated.
bool CReplayMgr::Scramble(DWORD length, BYTE* buffer) {
    if (buffer == nullptr || length == 0) {
        return false;
    }
    m_keyA = m_header.stamp1 >> kKeyShift1;
    m_keyB = m_header.stamp2 >> kKeyShift2;
    m_scrambleCounter = 0;
    for (DWORD i = 0; i + 4 <= length; i += 4) {
        ++m_scrambleCounter;
        const DWORD key = (m_keyA + m_scrambleCounter) * m_keyB;
        buffer[i] ^= static_cast<BYTE>(key);
        buffer[i + 1] ^= static_cast<BYTE>(key >> 8);
        buffer[i + 2] ^= static_cast<BYTE>(key >> 16);
        buffer[i + 3] ^= static_cast<BYTE>(key >> 24);
    }
    return true;
}

// Appends one record: frame, time and length in 10 bytes, then the payload. The limit of 0xFFFF
// comes from the 16-bit length. Nothing is written for packets that IsPacketRecorded turns down.
bool CReplayMgr::WriteRecord(int length, const BYTE* payload, int stampKind, int timeOffset) {
    if (length <= 0 || length > 0xFFFF || payload == nullptr || m_file == nullptr || m_openMode != REPLAY_OPEN_WRITE) {
        return false;
    }
    const int id = length >= 2 ? (payload[0] | payload[1] << 8) : payload[0];
    if (!IsPacketRecorded(id)) {
        return false;
    }
    DWORD frame = 0;
    DWORD time = 0;
    // '*' stamps the record with the session clock, and '+' adds timeOffset to that: at 5000 ms an
    // offset of -200 gives 4800. Other kinds, such as the ')' of the initial records, keep 0 and
    // are due as soon as playback starts.
    if (stampKind == '*' || stampKind == '+') {
        frame = m_frameCounter - m_baseFrame;
        // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00 to
        // 0x100 is 512 ms.
        time = timeGetTime() - m_baseTime;
        if (stampKind == '+') {
            time += static_cast<DWORD>(timeOffset);
        }
    }
    CByteWriter writer;
    writer.U32(frame);
    writer.U32(time);
    writer.U16(static_cast<WORD>(length));
    writer.Bytes(payload, static_cast<std::size_t>(length));
    std::vector<BYTE> record(writer.Data().begin(), writer.Data().end());
    // Only the payload is scrambled; the 10 bytes before it stay readable, so a scan can step from
    // record to record without the payloads.
    Scramble(static_cast<DWORD>(length), record.data() + kRecordHeaderSize);
    if (!WriteAt(m_position, record.data(), record.size())) {
        return false;
    }
    // Position and count move only after a full write, so the next record overwrites a
    // half-written one.
    m_position += static_cast<DWORD>(record.size());
    ++m_recordIndex;
    return true;
}

bool CReplayMgr::WriteRecord(const std::vector<BYTE>& payload, int stampKind) {
    return WriteRecord(static_cast<int>(payload.size()), payload.empty() ? nullptr : payload.data(), stampKind, 0);
}

// Builds entries of fixed sizes, so the chunk has the same length each time and a rewrite in place
// fits exactly.
std::vector<BYTE> CReplayMgr::MakeInfoChunk() const {
    std::vector<BYTE> chunk;
    AppendEntry(chunk, kInfoBegin, nullptr, 0);
    AppendDword(chunk, kInfoServiceType, m_header.serviceType);
    AppendDword(chunk, kInfoServerType, m_header.serverType);
    AppendDword(chunk, kInfoSex, m_header.sex);
    AppendEntry(chunk, kInfoName, m_header.charName, sizeof(m_header.charName));
    AppendEntry(chunk, kInfoMap, m_header.mapName, sizeof(m_header.mapName));
    AppendDword(chunk, kInfoMapProperty, m_header.mapProperty);
    AppendDword(chunk, kInfoCellX, m_header.cellX);
    AppendDword(chunk, kInfoCellY, m_header.cellY);
    AppendDword(chunk, kInfoDirection, m_header.direction);
    AppendDword(chunk, kInfoTotalTime, m_header.totalTime);
    AppendDword(chunk, kInfoRecordCount, m_header.recordCount);
    AppendDword(chunk, kInfoEndOffset, m_header.endOffset);
    AppendEntry(chunk, kInfoOptions, m_header.options, sizeof(m_header.options));
    // The magic copy has to follow the record count and the end offset: ParseInfoChunk starts
    // ScanRecordTime on reaching it, and the scan uses both. It also has to follow the total time,
    // which the scan's result replaces.
    AppendDword(chunk, kInfoMagic, m_header.magicCopy);
    AppendEntry(chunk, kInfoEnd, nullptr, 0);
    return chunk;
}

bool CReplayMgr::ParseInfoChunk(const std::vector<BYTE>& chunk) {
    CWndStateReader reader(chunk.data(), chunk.size(), kInfoBegin);
    if (chunk.empty() || !reader.IsValid()) {
        return false;
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        switch (header.tag) {
        case kInfoServiceType: CopyDword(m_header.serviceType, data, header.length); break;
        case kInfoServerType: CopyDword(m_header.serverType, data, header.length); break;
        case kInfoSex: CopyDword(m_header.sex, data, header.length); break;
        case kInfoName: CopyField(m_header.charName, sizeof(m_header.charName), data, header.length); break;
        case kInfoMap: CopyField(m_header.mapName, sizeof(m_header.mapName), data, header.length); break;
        case kInfoMapProperty: CopyDword(m_header.mapProperty, data, header.length); break;
        case kInfoCellX: CopyDword(m_header.cellX, data, header.length); break;
        case kInfoCellY: CopyDword(m_header.cellY, data, header.length); break;
        case kInfoDirection: CopyDword(m_header.direction, data, header.length); break;
        case kInfoTotalTime: CopyDword(m_header.totalTime, data, header.length); break;
        case kInfoRecordCount: CopyDword(m_header.recordCount, data, header.length); break;
        case kInfoEndOffset: CopyDword(m_header.endOffset, data, header.length); break;
        case kInfoOptions: CopyField(m_header.options, sizeof(m_header.options), data, header.length); break;
        case kInfoMagic:
            CopyDword(m_header.magicCopy, data, header.length);
            // A copy that differs from the word at offset 100: the recording was cut off
            // after a checkpoint, so its playing time comes from the records.
            if (m_header.magicCopy != m_header.magic) {
                m_header.totalTime = ScanRecordTime();
            }
            break;
        default: break;
        }
    }
    return true;
}

// An end offset of 0 counts as not set. Otherwise records written after the last checkpoint lie
// past the limit and are not read.
DWORD CReplayMgr::ReadLimit() const {
    DWORD limit = m_fileLength;
    if (m_header.endOffset != 0) {
        limit = std::min(limit, m_header.endOffset);
    }
    return limit;
}

// False when the header or payload would reach past ReadLimit, so a caller that gets true knows
// that length bytes follow the header.
bool CReplayMgr::ReadRecordHeader(DWORD offset, DWORD& frame, DWORD& time, WORD& length) {
    if (static_cast<std::uint64_t>(offset) + kRecordHeaderSize > ReadLimit()) {
        return false;
    }
    BYTE raw[kRecordHeaderSize];
    if (!ReadAt(offset, raw, sizeof(raw))) {
        return false;
    }
    CByteReader reader(raw, sizeof(raw));
    frame = reader.U32();
    time = reader.U32();
    length = reader.U16();
    return static_cast<std::uint64_t>(offset) + kRecordHeaderSize + length <= ReadLimit();
}

DWORD CReplayMgr::ScanRecordTime() {
    const SReplayDirEntry* stream = FindEntry(REPLAY_CHUNK_RECORDS);
    if (stream == nullptr || m_header.recordCount <= 1) {
        return 0;
    }
    DWORD offset = stream->offset;
    DWORD time = 0;
    for (DWORD i = 0; i + 1 < m_header.recordCount; ++i) {
        DWORD frame = 0;
        DWORD stamp = 0;
        WORD length = 0;
        if (!ReadRecordHeader(offset, frame, stamp, length)) {
            break;
        }
        time = stamp;
        offset += kRecordHeaderSize + length;
    }
    return time;
}

bool CReplayMgr::WriteDirectory() {
    CByteWriter writer;
    for (const SReplayDirEntry& entry : m_directory) {
        writer.U16(entry.id);
        writer.U32(entry.size);
        writer.U32(entry.offset);
    }
    return WriteAt(kDirectoryOffset, writer.Data().data(), writer.Size());
}

bool CReplayMgr::WriteFileHeader() {
    BYTE text[kTextHeaderSize] = {};
    std::memcpy(text, kTextHeader, sizeof(kTextHeader) - 1);
    text[95] = '\r';
    text[96] = '\n';
    // These words stay unscrambled, because the stamps among them are needed to unscramble the
    // chunks and records.
    CByteWriter writer;
    writer.U32(m_header.magic);
    writer.U32(m_header.stamp1);
    writer.U32(m_header.stamp2);
    return WriteAt(0, text, sizeof(text)) && WriteAt(kMagicOffset, writer.Data().data(), writer.Size());
}

// REPLAY_HEADER_START appends the info chunk and must succeed once before the other kinds, which
// rewrite that chunk in place. The magic word in the file is written only there, so a checkpoint
// differs from it through magicCopy alone, and the final header makes the two agree again.
bool CReplayMgr::WriteHeader(int kind) {
    if (m_file == nullptr || m_openMode != REPLAY_OPEN_WRITE) {
        return false;
    }
    switch (kind) {
    case REPLAY_HEADER_START:
        m_header.recordCount = m_recordIndex;
        m_header.endOffset = m_position;
        m_header.magic = REPLAY_MAGIC_RECORDING;
        m_header.magicCopy = REPLAY_MAGIC_RECORDING;
        m_directory[24] = SReplayDirEntry{kEndMarkerId, 0, 0};
        if (!WriteChunk(REPLAY_CHUNK_INFO, MakeInfoChunk(), REPLAY_CHUNK_APPEND)) {
            return false;
        }
        // The directory goes out now too, so that a recording cut off before its first
        // checkpoint still opens with its snapshot.
        return WriteFileHeader() && WriteDirectory();
    case REPLAY_HEADER_CHECKPOINT:
        // Calls between checkpoints count up and report success without writing. The counter
        // returns to 0 only after a written checkpoint, so a failed one is tried again at the next
        // call.
        if (++m_checkpointCount < kCheckpointFrames) {
            return true;
        }
        m_header.magicCopy = REPLAY_MAGIC_CHECKPOINT;
        m_header.recordCount = m_recordIndex;
        m_header.endOffset = m_position;
        if (WriteChunk(REPLAY_CHUNK_INFO, MakeInfoChunk(), REPLAY_CHUNK_REWRITE) && WriteDirectory()) {
            std::fflush(m_file);
            m_checkpointCount = 0;
            return true;
        }
        return false;
    case REPLAY_HEADER_FINAL:
        m_header.magicCopy = REPLAY_MAGIC_RECORDING;
        m_header.recordCount = m_recordIndex;
        m_header.endOffset = m_position;
        return WriteChunk(REPLAY_CHUNK_INFO, MakeInfoChunk(), REPLAY_CHUNK_REWRITE) && WriteDirectory();
    default: return false;
    }
}

// ---- Recording ----------------------------------------------------------------------

bool CReplayMgr::SetSessionInfo(DWORD stamp1, DWORD stamp2, const char (&charName)[SReplayHeader::kNameSize],
                                const char (&mapField)[SReplayHeader::kMapSize], DWORD mapProperty, DWORD cellX,
                                DWORD cellY, DWORD direction, DWORD serviceType, DWORD serverType, DWORD sex) {
    m_header.stamp1 = stamp1;
    m_header.stamp2 = stamp2;
    std::memcpy(m_header.charName, charName, sizeof(m_header.charName));
    std::memcpy(m_header.mapName, mapField, sizeof(m_header.mapName));
    m_header.mapProperty = mapProperty;
    m_header.cellX = cellX;
    m_header.cellY = cellY;
    m_header.direction = direction;
    m_header.serviceType = serviceType;
    m_header.serverType = serverType;
    m_header.sex = sex;
    m_header.magic = REPLAY_MAGIC_RECORDING;
    m_header.magicCopy = REPLAY_MAGIC_RECORDING;
    return true;
}

// Replaces the first count options and leaves the later ones; null bytes set that many to 0. The
// count is limited to kOptionCount, and a negative one changes nothing.
void CReplayMgr::SetRecordOptions(const BYTE* bytes, int count) {
    const int n = std::clamp(count, 0, SReplayHeader::kOptionCount);
    std::memset(m_header.options, 0, static_cast<std::size_t>(n));
    if (bytes != nullptr) {
        std::memcpy(m_header.options, bytes, static_cast<std::size_t>(n));
    }
}

void CReplayMgr::BeginRecords() {
    if (m_recordIndex != 0) {
        return;
    }
    // The size stays 0, since the stream grows until the end; its extent comes from recordCount
    // and endOffset.
    m_directory[REPLAY_CHUNK_RECORDS] = SReplayDirEntry{REPLAY_CHUNK_RECORDS, 0, m_position};
    if (WriteDirectory()) {
        std::fflush(m_file);
    }
}

// The kind ')' gives these records time 0, so at playback they are fed before the timed ones. Each
// still goes through IsPacketRecorded, and an empty packet is left out.
void CReplayMgr::WriteInitialRecords() {
    for (int id : {kMapPropertyPacket, kMapPropertyPacketOld}) {
        if (!m_store[id].payload.empty()) {
            WriteRecord(m_store[id].payload, ')');
        }
    }
    for (int id : {0x10F, 0x235, 0x29D}) {
        const std::vector<BYTE> packet = CReplaySnapshot::MakeSkillListPacket(id);
        if (!packet.empty()) {
            WriteRecord(packet, ')');
        }
    }
    // The cart the player has (the value status 673 gave) is started again as that status.
    if (g_gameState.m_equipWndValue != 0) {
        WriteRecord(CReplaySnapshot::MakeStatusPacket(static_cast<std::uint32_t>(g_gameState.m_accountId),
                                                      static_cast<std::uint32_t>(g_gameState.m_equipWndValue)),
                    ')');
    }
}

// A map change keeps the old base, so the stamps run on through it instead of starting from 0
// again.
void CReplayMgr::StartClock() {
    if (m_state == REPLAY_REC_MAPCHANGE || m_state == REPLAY_PLAY_MAPCHANGE) {
        return;
    }
    m_baseFrame = m_frameCounter;
    m_baseTime = timeGetTime();
}

void CReplayMgr::StampTotalTime() { m_header.totalTime = timeGetTime() - m_baseTime; }

// Hours stand in the low 16 bits, minutes in the next byte and seconds in the top one: 3,725,000
// ms is 1:02:05 and gives 0x05020001.
DWORD CReplayMgr::GetTotalTimeHMS() const {
    const DWORD seconds = m_header.totalTime / 1000;
    const DWORD hours = seconds / 3600;
    const DWORD minutes = seconds / 60 % 60;
    return (hours & 0xFFFF) | (minutes & 0xFF) << 16 | (seconds % 60) << 24;
}

bool CReplayMgr::IsPacketRecorded(int packetId) const {
    if (packetId == SC_UI_EVENT) {
        return true;
    }
    if (g_packetLengthTable.GetFlag(packetId) == 0) {
        return false;
    }
    if (packetId <= 140) {
        return true;
    }
    for (int chat : kChatPackets) {
        if (packetId == chat) {
            return m_header.options[kChatOption] != 0;
        }
    }
    return true;
}

void CReplayMgr::KeepLastPacket(int packetId, int length, const BYTE* payload) {
    if (length <= 0 || payload == nullptr || packetId < 0 || packetId >= kStoreSize || m_store[packetId].keep == 0) {
        return;
    }
    m_store[packetId].payload.assign(payload, payload + length);
}

// ---- Playback -----------------------------------------------------------------------

int CReplayMgr::Tick() {
    if (g_isReplayPlayback == 0) {
        ++m_frameCounter;
        return 1;
    }
    const DWORD now = timeGetTime();
    if (m_state == REPLAY_PLAY_STOP) {
        // Keeping the tick time current while stopped leaves the pause out of the clock when
        // playback goes on.
        m_lastTickTime = now;
        return 1;
    }
    ++m_frameCounter;
    if (m_seekFlag != 0) {
        return 1;
    }
    // 16 ms at speed 2 add 32 to the clock; a fraction of a millisecond is cut off.
    m_playClock += static_cast<DWORD>(static_cast<float>(now - m_lastTickTime) * m_speed);
    if (m_playClock >= m_header.totalTime) {
        m_playClock = m_header.totalTime;
        // SetState clears m_feedingToEnd, so the flag is raised after it; NextPacket then still
        // hands out the records due at the end although playback has stopped. The 0 returned here
        // marks the one tick that reaches the end.
        SetState(REPLAY_PLAY_STOP);
        m_feedingToEnd = true;
        m_lastTickTime = now;
        return 0;
    }
    m_lastTickTime = now;
    return 1;
}

// Leaves m_position alone; Rewind sets the position together with the record index. A map change
// keeps the counters, so clock and index run on.
void CReplayMgr::ResetCounters() {
    if (m_state == REPLAY_REC_MAPCHANGE || m_state == REPLAY_PLAY_MAPCHANGE) {
        return;
    }
    m_recordIndex = 0;
    m_frameCounter = 0;
    m_playClock = 0;
}

void CReplayMgr::Rewind() {
    m_feedingToEnd = false;
    m_recordIndex = 0;
    const SReplayDirEntry* stream = FindEntry(REPLAY_CHUNK_RECORDS);
    // Without a record stream nothing is read: the position stays at 0, which no record has.
    m_position = stream != nullptr ? stream->offset : 0;
}

// Hands out the next record once its time has come, one per call; false means that nothing can be
// fed now. With the clock at 5000, stamps of 4800 and 5000 are fed and 5001 waits.
bool CReplayMgr::NextPacket(std::vector<BYTE>& packet, WORD& packetId) {
    const bool feeding = m_state == REPLAY_PLAY || (m_state == REPLAY_PLAY_STOP && m_feedingToEnd);
    if (!feeding || m_position == 0) {
        return false;
    }
    DWORD frame = 0;
    DWORD time = 0;
    WORD length = 0;
    if (m_recordIndex >= m_header.recordCount || !ReadRecordHeader(m_position, frame, time, length) ||
        m_playClock < time) {
        // Everything due by the end has been fed.
        m_feedingToEnd = false;
        return false;
    }
    packet.resize(length);
    if (length > 0 && !ReadAt(m_position + kRecordHeaderSize, packet.data(), length)) {
        packet.clear();
        return false;
    }
    Scramble(length, packet.data());
    packetId = length >= 2 ? static_cast<WORD>(packet[0] | packet[1] << 8) : 0;
    m_position += kRecordHeaderSize + length;
    ++m_recordIndex;
    return true;
}

// Moves the feeding forward to the last map change at or before target and returns its file
// offset, or 0 when there is none. With map changes at 2000, 7000 and 12000, a target of 9000
// restarts at 7000. The search runs forward from m_position, so an earlier place needs Rewind
// first. The clock is left to BeginSeek.
DWORD CReplayMgr::Seek(DWORD target) {
    if (m_position == 0) {
        return 0;
    }
    // Only the records due by the target are looked at; the last map change among them is
    // where the feeding restarts. Without one, every due record is fed from where playback
    // stands.
    DWORD restart = 0;
    DWORD restartIndex = m_recordIndex;
    DWORD position = m_position;
    std::vector<BYTE> payload;
    for (DWORD index = m_recordIndex; index < m_header.recordCount; ++index) {
        DWORD frame = 0;
        DWORD time = 0;
        WORD length = 0;
        if (!ReadRecordHeader(position, frame, time, length) || time > target) {
            break;
        }
        payload.resize(length);
        if (length >= 2 && ReadAt(position + kRecordHeaderSize, payload.data(), length)) {
            Scramble(length, payload.data());
            const int id = payload[0] | payload[1] << 8;
            if (id == kMapChangePacket || id == kMapChangeServerPacket) {
                restart = position;
                restartIndex = index;
            }
        }
        position += kRecordHeaderSize + length;
    }
    if (restart != 0) {
        m_position = restart;
        m_recordIndex = restartIndex;
    }
    return restart;
}

// With the clock already at the target, NextPacket can feed the records up to it without waiting,
// while m_seekFlag holds Tick's clock back.
void CReplayMgr::BeginSeek(DWORD target) {
    m_seekFlag = 1;
    m_playClock = target;
    m_seekClock = target;
}

void CReplayMgr::EndSeek() {
    if (m_seekFlag == 0) {
        return;
    }
    // ResetCounters may have set the clock to 0 in the meantime, so the target is put back; the
    // new tick time keeps the duration of the seek out of the clock.
    m_playClock = m_seekClock;
    m_seekClock = 0;
    m_lastTickTime = timeGetTime();
    m_seekFlag = 0;
}

// One step up, ending at 4.0. The exact comparisons work because these values are powers of two,
// which a float holds without rounding; a speed outside the steps stays as it is.
void CReplayMgr::SpeedUp() {
    if (m_speed == 0.25f) {
        m_speed = 0.5f;
    } else if (m_speed == 0.5f) {
        m_speed = 1.0f;
    } else if (m_speed == 1.0f) {
        m_speed = 2.0f;
    } else if (m_speed == 2.0f || m_speed == 4.0f) {
        m_speed = 4.0f;
    }
}

void CReplayMgr::SpeedDown() {
    if (m_speed == 0.25f || m_speed == 0.5f) {
        m_speed = 0.25f;
    } else if (m_speed == 1.0f) {
        m_speed = 0.5f;
    } else if (m_speed == 2.0f) {
        m_speed = 1.0f;
    } else if (m_speed == 4.0f) {
        m_speed = 2.0f;
    }
}

int CReplayMgr::GetSpeedIndex() const {
    for (int i = 0; i < 7; ++i) {
        if (m_speed == kSpeeds[i]) {
            return i + 1;
        }
    }
    return 0;
}

float CReplayMgr::GetActionDelayFactor() const {
    const int index = GetSpeedIndex();
    return index != 0 ? kDelayFactors[index - 1] : 1.0f;
}

float CReplayMgr::GetInverseSpeed() const { return GetSpeedIndex() != 0 ? 1.0f / m_speed : 1.0f; }

// During playback a menu command is blocked unless it is listed here. Some depend on an option
// byte, which ParseInfoChunk takes from the replay file, with 0 blocking.
bool CReplayMgr::IsMenuCommandBlocked(int command) const {
    if (g_isReplayPlayback == 0) {
        return false;
    }
    switch (command) {
    case 181: return m_header.options[8] == 0;
    case 183: return m_header.options[2] == 0;
    case 184: return m_header.options[1] == 0;
    case 185: return m_header.options[3] == 0;
    case 188: return m_header.options[5] == 0;
    case 190:
    case 260:
    case 275:
    case 499: return false;
    default: return true;
    }
}
