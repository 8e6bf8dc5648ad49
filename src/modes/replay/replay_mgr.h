// The replay manager: records a stretch of play into a replay file (".rrf") and plays
// such a file back. The file holds a text header, the magic word and two stamp words, a
// directory of 25 chunk entries, the snapshot chunks and a stream of time-stamped packet
// records whose payloads are scrambled with a key from the stamp words. One manager for
// the whole run (GetReplayMgr); main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/win_time.h"
#include "platform/win32/win_types.h"

// The manager's states. Setting 4 stands for REPLAY_IDLE and 5 for REPLAY_PLAY_STOP.
// Other subsystems call REPLAY_REC "recording" and REPLAY_PLAY "playing".
enum EReplayState {
    REPLAY_IDLE = 1,
    REPLAY_REC = 2,
    REPLAY_REC_MAPCHANGE = 3,
    REPLAY_IDLE_ALIAS = 4,
    REPLAY_PLAY_STOP_ALIAS = 5,
    REPLAY_PLAY_STOP = 6,
    REPLAY_PLAY = 7,
    REPLAY_PLAY_MAPCHANGE = 8,
};

// File modes of CReplayMgr::Open.
constexpr int REPLAY_OPEN_WRITE = 31;
constexpr int REPLAY_OPEN_READ = 32;

// The magic word at offset 100 and its copy in the info chunk.
constexpr DWORD REPLAY_MAGIC_RECORDING = 0x54455305;
constexpr DWORD REPLAY_MAGIC_CHECKPOINT = 0x53445205;

// Kinds of CReplayMgr::WriteHeader.
constexpr int REPLAY_HEADER_START = 11;
constexpr int REPLAY_HEADER_CHECKPOINT = 12;
constexpr int REPLAY_HEADER_FINAL = 13;

// Modes of CReplayMgr::WriteChunk.
constexpr int REPLAY_CHUNK_APPEND = 14;
constexpr int REPLAY_CHUNK_REWRITE = 15;

// Chunk ids.
constexpr int REPLAY_CHUNK_RECORDS = 1;
constexpr int REPLAY_CHUNK_INFO = 2;
constexpr int REPLAY_CHUNK_COUNT = 25; // directory entries, 0 to 24

// The user-interface event packet id.
constexpr WORD SC_UI_EVENT = 0x08AE;

// 1 while a replay is played back (states 6 to 8).
extern int g_isReplayPlayback;

// The header block: the magic word, the stamp words and every field of the info chunk,
// 170 bytes in this order.
struct SReplayHeader {
    static constexpr int kOptionCount = 30;
    static constexpr int kNameSize = 64;
    static constexpr int kMapSize = 20;

    DWORD magic = REPLAY_MAGIC_RECORDING;
    DWORD stamp1 = 0; // bits 0-15 year, 16-23 month, 24-31 day
    DWORD stamp2 = 0; // bits 8-15 hour, 16-23 minute, 24-31 second
    DWORD serviceType = 0;
    DWORD serverType = 0;
    DWORD sex = 0;
    char charName[kNameSize] = {};
    char mapName[kMapSize] = {};
    DWORD mapProperty = 0;
    DWORD cellX = 0;
    DWORD cellY = 0;
    DWORD direction = 0;
    DWORD totalTime = 0; // ms
    DWORD recordCount = 0;
    DWORD endOffset = 0;
    BYTE options[kOptionCount] = {};
    DWORD magicCopy = REPLAY_MAGIC_RECORDING;
};

struct SReplayDirEntry {
    WORD id = 0;
    DWORD size = 0;
    DWORD offset = 0;
};

class CReplayMgr {
public:
    static constexpr DWORD kTextHeaderSize = 100;
    static constexpr DWORD kMagicOffset = 100;
    static constexpr DWORD kDirectoryOffset = 112;
    static constexpr DWORD kDirEntrySize = 10;
    static constexpr DWORD kFirstChunkOffset = 362;
    static constexpr DWORD kRecordHeaderSize = 10;
    static constexpr WORD kEndMarkerId = 111;
    static constexpr int kStoreSize = 2986;
    static constexpr int kCheckpointFrames = 1200;
    // The scramble's key words: each stamp word shifted right by these counts.
    static constexpr int kKeyShift1 = 3;
    static constexpr int kKeyShift2 = 5;

    CReplayMgr();
    // Closes the file (a file being written gets its final header).
    ~CReplayMgr();
    CReplayMgr(const CReplayMgr&) = delete;
    CReplayMgr& operator=(const CReplayMgr&) = delete;

    // ---- State ----
    void SetState(int state);
    int GetState() const { return m_state; }
    // The header block cleared but for the option flags; no file.
    void ResetHeader();

    // ---- File ----
    // Mode REPLAY_OPEN_WRITE creates the file, REPLAY_OPEN_READ opens it and reads its header.
    bool Open(const std::string& path, int mode);
    // A file being written gets its final header first. False when there was no file or
    // the final write failed.
    bool Close();
    // Closes without a final header and deletes a file that was being written.
    void Discard();
    int GetOpenMode() const { return m_openMode; }
    const std::string& GetPath() const { return m_path; }
    bool ReadHeader();
    // Id 1 to 24; mode 14 appends, 15 rewrites the chunk in place (at most its size).
    bool WriteChunk(int id, std::vector<BYTE> bytes, int mode);
    // The chunk's bytes unscrambled; empty when it is missing or does not lie in the file.
    std::vector<BYTE> ReadChunk(int id);
    // Appends one record (a whole packet) stamped by its kind ('*', '+' or none).
    bool WriteRecord(int length, const BYTE* payload, int stampKind, int timeOffset);
    bool WriteRecord(const std::vector<BYTE>& payload, int stampKind);
    // Kind 11 (start), 12 (checkpoint tick) or 13 (final).
    bool WriteHeader(int kind);
    // XORs the whole 32-bit words of the buffer with the key stream of the stamp words.
    bool Scramble(DWORD length, BYTE* buffer);

    // ---- Recording ----
    // The name and the map field are copied whole, as the header stores them.
    bool SetSessionInfo(DWORD stamp1, DWORD stamp2, const char (&charName)[SReplayHeader::kNameSize],
                        const char (&mapField)[SReplayHeader::kMapSize], DWORD mapProperty, DWORD cellX, DWORD cellY,
                        DWORD direction, DWORD serviceType, DWORD serverType, DWORD sex);
    void SetRecordOptions(const BYTE* bytes, int count);
    void BeginRecords();
    // The kept map-property packets, the three skill lists and the timed status, unstamped.
    void WriteInitialRecords();
    void StartClock();
    void StampTotalTime();
    DWORD GetTotalTimeHMS() const;
    bool IsPacketRecorded(int packetId) const;
    void KeepLastPacket(int packetId, int length, const BYTE* payload);

    // ---- Playback ----
    // Advances the play clock; 0 once, when it reaches the end (the state becomes
    // REPLAY_PLAY_STOP and the records stamped up to the end are still fed, see NextPacket).
    int Tick();
    void ResetCounters();
    void Rewind();
    // The next due record into `packet` and its id; false when none is due (nothing read).
    // Records are due while playing, and once more after the clock reached the end, so that
    // the records stamped after the last pass and before the end are not lost however long
    // the last frame took.
    bool NextPacket(std::vector<BYTE>& packet, WORD& packetId);
    // Moves the position to the last map change due by the target (its offset answered),
    // or leaves it where it stands (0 answered): what BeginSeek then feeds at once.
    DWORD Seek(DWORD target);
    void BeginSeek(DWORD target);
    void EndSeek();
    // True while a forward seek is being fed.
    bool IsSeeking() const { return m_seekFlag != 0; }
    void SpeedUp();
    void SpeedDown();
    int GetSpeedIndex() const;
    float GetActionDelayFactor() const;
    float GetInverseSpeed() const;
    // Whether the menu-icon bar refuses a command while a replay plays back.
    bool IsMenuCommandBlocked(int command) const;

    // ---- Members other parts read ----
    SReplayHeader m_header;
    SReplayDirEntry m_directory[REPLAY_CHUNK_COUNT];
    DWORD m_playClock = 0;
    float m_speed = 1.0f;
    DWORD m_frameCounter = 0;
    DWORD m_recordIndex = 0;
    DWORD m_position = 0;
    DWORD m_baseFrame = 0;
    DWORD m_baseTime = 0;
    DWORD m_lastTickTime = 0;
    int m_recWndX = 0;
    int m_recWndY = 0;

    // The info chunk of the header block (254 bytes) and its reader.
    std::vector<BYTE> MakeInfoChunk() const;
    bool ParseInfoChunk(const std::vector<BYTE>& chunk);
    DWORD ScanRecordTime();

private:
    struct SKeptPacket {
        BYTE keep = 0;
        std::vector<BYTE> payload;
    };

    const SReplayDirEntry* FindEntry(int id) const;
    bool WriteAt(DWORD offset, const void* bytes, std::size_t size);
    bool ReadAt(DWORD offset, void* bytes, std::size_t size);
    bool WriteDirectory();
    bool WriteFileHeader();
    // The end of what a reader may read: the record stream's end within the file.
    DWORD ReadLimit() const;
    bool ReadRecordHeader(DWORD offset, DWORD& frame, DWORD& time, WORD& length);
    void ClearHeaderAndDirectory();

    std::vector<SKeptPacket> m_store;
    int m_state = REPLAY_IDLE;
    int m_openMode = -1;
    std::FILE* m_file = nullptr;
    std::string m_path;
    DWORD m_fileLength = 0; // read mode: the file's length
    static constexpr DWORD kUnknownOffset = 0xFFFFFFFF;
    DWORD m_readOffset = kUnknownOffset; // where the stream stands after the last read
    DWORD m_scrambleCounter = 0;
    DWORD m_keyA = 0;
    DWORD m_keyB = 0;
    BYTE m_seekFlag = 0;
    DWORD m_seekClock = 0;
    // The clock reached the end and the records due by then are not all fed yet.
    bool m_feedingToEnd = false;
    int m_checkpointCount = 0;
};

// The one manager, built on first use; it then answers the windows' replay questions.
CReplayMgr* GetReplayMgr();
// Deletes it (tests; the program's exit).
void DestroyReplayMgr();

// The two stamp words of a local date and time.
void MakeReplayStamps(const SYSTEMTIME& time, DWORD& stamp1, DWORD& stamp2);

// What the game mode gathers when the user starts a recording.
struct SReplaySession {
    DWORD stamp1 = 0;
    DWORD stamp2 = 0;
    char charName[SReplayHeader::kNameSize] = {};
    char mapField[SReplayHeader::kMapSize] = {};
    DWORD mapProperty = 0;
    DWORD cellX = 0;
    DWORD cellY = 0;
    DWORD direction = 0;
    DWORD serviceType = 0;
    DWORD serverType = 0;
    DWORD sex = 0;
};

class CReplayFileList;

// Starts a recording: the file named by the list, the snapshot chunks of every owner, the
// start header, the record stream and its first records, the clock; then the chat line
// that announces it. 1 recording; -2 the name is taken (a box says so); 0 failure (a file
// that could not be written completely is removed and a chat line says so).
int StartReplayRecording(const SReplaySession& session, CReplayFileList& files);
// Stops a recording: idle, the total time (h:m:s into totalHms, 0 when none ran), the
// final header. True when a recording ended with its final write.
bool StopReplayRecording(DWORD* totalHms);
