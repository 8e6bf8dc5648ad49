/*
 * Reads sprite action files of versions up to 0x205 and answers lookups by action, motion and clip
 * index. Load walks actions, motions and clips in file order, then the event texts and delays
 * where the version has them, and empties the actions and events if the data breaks off. Clip
 * offsets are stored from an image's top-left corner; from version 0x200 on they are moved to its
 * centre, using sizes in the clip itself (0x205) or in the sibling sprite file (0x200 to 0x204).
 * The lookups replace an index out of range with a shared default or a first entry, so callers
 * need no checks of their own.
 */
#include "graphics/formats/act_res.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/format_utils.h"
#include "graphics/formats/spr_res.h"
#include "platform/io/byte_reader.h"

namespace {

CActRes s_actPrototype;
CResTypeRegistration s_actType("act", &s_actPrototype);

constexpr float kDefaultDelay = 4.0f;
constexpr WORD kVersionColour = 0x200;  // clips carry colour, zoom, angle and type; events stored
constexpr WORD kVersionEvents = 0x201;  // event indices kept, event list stored
constexpr WORD kVersionDelays = 0x202;  // one delay per action
constexpr WORD kVersionAnchors = 0x203; // anchors per motion
// From here on a clip stores a separate vertical zoom; before, one zoom serves both axes.
constexpr WORD kVersionTwoZooms = 0x204;
constexpr WORD kVersionImageSize = 0x205; // each clip stores its image's size

constexpr std::size_t kMotionMinBytes = 36; // two ranges and the clip count
constexpr std::size_t kAnchorBytes = 16;
constexpr std::size_t kEventBytes = 40;

// Must agree with what ReadClip consumes, because ReadMotion uses it to check the clip count and
// to skip surplus clips. Four words make 16 bytes; colour, zoom, angle and type add 16 for 32; the
// second zoom makes 36; width and height make 44.
std::size_t ClipBytes(int version) {
    if (version < kVersionColour) {
        return 16;
    }
    if (version < kVersionTwoZooms) {
        return 32;
    }
    return version == kVersionTwoZooms ? 36 : 44;
}

// Moves one stored offset from the image's top-left corner to its centre. A zero (or
// unusable) zoom leaves the offset as stored.
void CentreOffset(int& offset, int size, float zoom) {
    if (zoom == 0.0f || !std::isfinite(zoom)) {
        return;
    }
    // Half the size, rounded up: 4 gives 2 and 5 gives 3.
    const float half = static_cast<float>(size / 2 + size % 2);
    // Equals offset / zoom - half, so the result is in unzoomed image pixels. Offset 10, size 5
    // and zoom 2 give (10 - 6) / 2 = 2.
    const float moved = (static_cast<float>(offset) - half * zoom) / zoom;
    // Converting a float outside the int range is undefined behaviour, so such a result leaves the
    // offset unchanged.
    if (!std::isfinite(moved) || moved <= -2147483648.0f || moved >= 2147483648.0f) {
        return;
    }
    offset = static_cast<int>(moved);
}

void CentreClip(CActClip& clip, int width, int height) {
    CentreOffset(clip.x, width, clip.xZoom);
    CentreOffset(clip.y, height, clip.yZoom);
}

// Fields that the version lacks keep the defaults of CActClip: opaque white, zoom 1, angle 0, type
// 0.
bool ReadClip(CByteReader& reader, int version, CActClip& clip) {
    clip.x = reader.I32();
    clip.y = reader.I32();
    clip.spriteIndex = reader.I32();
    clip.mirror = reader.U32();
    if (version >= kVersionColour) {
        clip.r = reader.U8();
        clip.g = reader.U8();
        clip.b = reader.U8();
        clip.a = reader.U8();
        clip.xZoom = reader.F32();
        clip.yZoom = version >= kVersionTwoZooms ? reader.F32() : clip.xZoom;
        clip.angle = reader.I32();
        clip.spriteType = reader.I32();
    }
    if (version >= kVersionImageSize) {
        // Both sizes are read even for a clip without an image, to keep the reader in step; only
        // the centring is skipped.
        int width = reader.I32();
        int height = reader.I32();
        if (clip.spriteIndex != -1) {
            CentreClip(clip, width, height);
        }
    }
    return reader.Ok();
}

// Accepts both kinds of slash and returns a pointer into path, not a copy. A path without a slash
// comes back whole.
const char* FileNamePart(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') {
            name = p + 1;
        }
    }
    return name;
}

} // namespace

// clipCount may exceed the clips kept, so a loop running to it relies on the default clip: its
// sprite index of -1 draws nothing.
const CActClip& CActMotion::GetClip(int index) const {
    static const CActClip kDefaultClip;
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
        return kDefaultClip;
    }
    return clips[static_cast<std::size_t>(index)];
}

void CActMotion::SetClipCount(int count) {
    clipCount = count;
    eventId = -1;
    // Clamping keeps a negative count from turning into a huge size. A count of 1500 keeps 1000
    // clips while clipCount stays 1500.
    clips.resize(static_cast<std::size_t>(std::clamp(count, 0, kMaxClips)));
    anchors.clear();
}

CActRes::CActRes() = default;

CActRes::~CActRes() = default;

void CActRes::Reset() {
    m_actions.clear();
    m_events.clear();
}

void CActRes::SetActionCount(int count) {
    Reset();
    const std::size_t n = static_cast<std::size_t>(count < 0 ? 0 : count);
    m_actions.resize(n);
    // Reset leaves the delays alone and resize fills only new entries, so delays {6, 6} resized to
    // 3 become {6, 6, 4}.
    m_delays.resize(n, kDefaultDelay);
}

// The shared empty list lets GetMotion and GetMotionCount handle a bad action index and an empty
// action in the same way.
const std::vector<CActMotion>& CActRes::GetAction(int action) const {
    static const std::vector<CActMotion> kNoMotions;
    if (action < 0 || static_cast<std::size_t>(action) >= m_actions.size()) {
        return kNoMotions;
    }
    return m_actions[static_cast<std::size_t>(action)];
}

// The pointer may refer into m_actions, so it must not be kept across Load, Reset or
// SetActionCount.
const CActMotion* CActRes::GetMotion(int action, int motion) const {
    static const CActMotion kEmptyMotion;
    const std::vector<CActMotion>& motions = GetAction(action);
    if (motions.empty()) {
        return &kEmptyMotion;
    }
    if (motion < 0 || static_cast<std::size_t>(motion) >= motions.size()) {
        return &motions[0];
    }
    return &motions[static_cast<std::size_t>(motion)];
}

// Reports 1 for an empty action to match the single empty motion that GetMotion returns for it.
int CActRes::GetMotionCount(int action) const {
    const std::size_t count = GetAction(action).size();
    return count > 0 ? static_cast<int>(count) : 1;
}

// Checks against the delay list, not the actions, so delays can still be read after Reset has
// emptied the actions.
float CActRes::GetDelay(int action) const {
    if (action < 0 || static_cast<std::size_t>(action) >= m_delays.size()) {
        return kDefaultDelay;
    }
    return m_delays[static_cast<std::size_t>(action)];
}

// An eventId of -1, meaning no event, ends up here as an empty text. Other results point into
// m_events and last only as long as that entry.
const char* CActRes::GetEventName(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_events.size()) {
        return "";
    }
    return m_events[static_cast<std::size_t>(index)].c_str();
}

// Until the Reset below, a failure keeps the actions, events and delays already held; after it, a
// broken file leaves no actions or events. m_name changes as soon as the file opens.
bool CActRes::Load(const char* path) {
    CFile file;
    if (!file.Open(path, 0, true, false)) {
        ErrorMsg((std::string("Cannot find File : ") + path).c_str());
        return false;
    }
    m_name = FileNamePart(path);
    CByteReader reader(file.GetData(), file.GetSize());
    char magic[2] = {};
    reader.Bytes(magic, 2);
    const WORD version = reader.U16();
    const WORD actionCount = reader.U16();
    reader.Skip(10);
    if (!reader.Ok() || std::memcmp(magic, "AC", 2) != 0) {
        ErrorMsg("Illegal file format");
        ErrorMsg(path);
        return false;
    }
    if (version > kLatestVersion) {
        ErrorMsg("Unsupported Version. Content may be corrupted");
        return false;
    }
    Reset();
    // The count is 16 bits wide, so at most 65535 empty lists are made before the motion counts
    // are checked.
    m_actions.resize(actionCount);
    m_delays.assign(actionCount, kDefaultDelay);
    bool ok = true;
    for (std::vector<CActMotion>& motions : m_actions) {
        const std::int32_t motionCount = reader.I32();
        // Tested before the resize, so that a damaged count cannot request more motions than the
        // file has room for.
        ok = HasRecords(reader, motionCount, kMotionMinBytes);
        if (!ok) {
            break;
        }
        motions.resize(static_cast<std::size_t>(motionCount));
        for (CActMotion& motion : motions) {
            if (!(ok = ReadMotion(reader, version, motion))) {
                break;
            }
        }
        // The break above leaves only the motion loop; this one stops the actions as well.
        if (!ok) {
            break;
        }
    }
    if (ok && version >= kVersionEvents) {
        const std::int32_t eventCount = reader.I32();
        ok = HasRecords(reader, eventCount, kEventBytes);
        for (std::int32_t i = 0; ok && i < eventCount; ++i) {
            std::string text;
            reader.FixedString(text, kEventBytes);
            m_events.push_back(text);
        }
    }
    if (ok && version >= kVersionDelays) {
        // The file holds no count here: the list was sized above to one delay per action.
        for (float& delay : m_delays) {
            delay = reader.F32();
        }
        ok = reader.Ok();
    }
    if (!ok) {
        Reset();
        ErrorMsg((std::string("Act :: Broken File : ") + path).c_str());
        return false;
    }
    // Version 0x205 clips were centred while being read, and those before 0x200 keep their stored
    // offsets.
    if (version >= kVersionColour && version < kVersionImageSize) {
        CentreClips(path);
    }
    return true;
}

bool CActRes::ReadMotion(CByteReader& reader, int version, CActMotion& motion) {
    for (int& v : motion.range1) {
        v = reader.I32();
    }
    for (int& v : motion.range2) {
        v = reader.I32();
    }
    const std::int32_t clipCount = reader.I32();
    const std::size_t clipBytes = ClipBytes(version);
    if (!HasRecords(reader, clipCount, clipBytes)) {
        return false;
    }
    motion.clipCount = clipCount;
    // Takes the declared count, not the kept one, and only ever grows, even over several loads.
    m_largestClipCount = std::max(m_largestClipCount, clipCount);
    // With 1200 clips declared in version 0x205, 1000 are kept and 200 * 44 = 8800 bytes are
    // skipped below.
    const std::int32_t kept = std::min(clipCount, static_cast<std::int32_t>(CActMotion::kMaxClips));
    motion.clips.resize(static_cast<std::size_t>(kept));
    for (CActClip& clip : motion.clips) {
        if (!ReadClip(reader, version, clip)) {
            return false;
        }
    }
    // Clips beyond the kept ones are read past so that the fields after them line up.
    reader.Skip(static_cast<std::size_t>(clipCount - kept) * clipBytes);
    if (version >= kVersionColour) {
        // Version 0x200 stores this index but no event list, so the value is read only to move
        // past it.
        const std::int32_t event = reader.I32();
        motion.eventId = version >= kVersionEvents ? event : -1;
    }
    if (version >= kVersionAnchors) {
        const std::int32_t anchorCount = reader.I32();
        if (!HasRecords(reader, anchorCount, kAnchorBytes)) {
            return false;
        }
        motion.anchorCount = anchorCount;
        motion.anchors.resize(static_cast<std::size_t>(anchorCount));
        for (CActAnchor& anchor : motion.anchors) {
            // The first word of each 16-byte anchor is not kept.
            reader.Skip(4);
            anchor.x = reader.I32();
            anchor.y = reader.I32();
            anchor.attribute = reader.I32();
        }
    }
    return reader.Ok();
}

// Versions 0x200 to 0x204 take each image's size from the sibling sprite file.
void CActRes::CentreClips(const char* path) {
    const std::size_t length = std::strlen(path);
    // Also keeps length - 4 from wrapping round, as the length is unsigned.
    if (length < 4) {
        return;
    }
    // Swaps the last four characters, so "a.act" becomes "a.spr".
    const std::string sprPath = std::string(path, length - 4) + ".spr";
    const CSprRes* spr = nullptr;
    // Limits the lookup to one per file, even when it fails, and delays it until a clip with an
    // image turns up.
    bool asked = false;
    for (std::vector<CActMotion>& motions : m_actions) {
        for (CActMotion& motion : motions) {
            for (CActClip& clip : motion.clips) {
                if (clip.spriteIndex == -1) {
                    continue;
                }
                if (!asked) {
                    // The cast also yields null for a resource of another type; clips then keep
                    // their stored offsets, as they do when the image is not found.
                    spr = dynamic_cast<CSprRes*>(CResMgr::GetInstance().Get(sprPath.c_str()));
                    asked = true;
                }
                const CSprImage* image = spr != nullptr ? spr->GetSprite(clip.spriteType, clip.spriteIndex) : nullptr;
                if (image != nullptr) {
                    CentreClip(clip, image->GetFullWidth(), image->GetFullHeight());
                }
            }
        }
    }
}
