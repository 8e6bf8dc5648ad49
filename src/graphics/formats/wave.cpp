/*
 * Reads a sound file into one memory block and, for ADPCM and MPEG layer 3, replaces it with the
 * decompressed image. Load copies the file, checks its RIFF sizes, asks the Miles library for the
 * type, then either keeps the copy or passes it to Decompress. m_isMilesData remembers which
 * allocator the block came from, and Reset relies on it to free the block the right way.
 */
#include "graphics/formats/wave.h"

#include <cstring>
#include <string>

#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "platform/io/byte_reader.h"
#include "platform/sound/mss.h"

namespace {

// Stands before the registration that takes its address: objects in one source file are
// constructed in order of definition.
CWave s_wavePrototype;
CResTypeRegistration s_waveType("wav", &s_wavePrototype);

void ShowError(const char* what, const char* path) { ErrorMsg((std::string(what) + path).c_str()); }

// A RIFF file's sizes must stay inside the file: the RIFF size, and each chunk's
// size inside the RIFF. Anything that is not a RIFF file has nothing to check.
bool RiffSizesFit(const BYTE* data, DWORD size) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return true;
    }
    CByteReader header(data + 4, 4);
    // The size field does not count the first 8 bytes, so they are added.
    std::size_t riffEnd = std::size_t{8} + header.U32();
    if (riffEnd > size) {
        return false;
    }
    std::size_t pos = 12;
    while (pos + 8 <= riffEnd) {
        CByteReader chunk(data + pos + 4, 4);
        std::size_t chunkSize = chunk.U32();
        // The loop condition guarantees 8 bytes from pos, so the subtraction cannot wrap.
        if (chunkSize > riffEnd - pos - 8) {
            return false;
        }
        // RIFF chunks are padded to an even length: a chunk of 5 bytes advances pos by 14.
        pos += 8 + chunkSize + (chunkSize & 1);
    }
    return true;
}

} // namespace

CWave::~CWave() { Reset(); }

bool CWave::Load(const char* path) {
    CFile file;
    if (!file.Open(path, 0, true, false)) {
        ShowError("Wave :: Cannot find File : ", path);
        return false;
    }
    // Only after the file has opened, so a missing file leaves the old wave in place, while a
    // broken one leaves the object empty.
    Reset();
    DWORD size = file.GetSize();
    auto* buffer = new BYTE[size > 0 ? size : 1];
    if (size > 0) {
        std::memcpy(buffer, file.GetData(), size);
    }
    file.Close();
    if (!RiffSizesFit(buffer, size)) {
        delete[] buffer;
        ShowError("Wave :: Broken File : ", path);
        return false;
    }
    int type = AIL_file_type(buffer, static_cast<S32>(size));
    if (type == AILFILETYPE_ADPCM_WAV || type == AILFILETYPE_MPEG_L3_AUDIO) {
        return Decompress(buffer, size, type, path);
    }
    m_data = buffer; // any other type is kept as it was read
    m_size = size;
    return true;
}

// Takes over buffer and frees it on success and failure alike, so the caller must not touch it
// afterwards.
bool CWave::Decompress(BYTE* buffer, DWORD size, int type, const char* path) {
    m_isMilesData = TRUE;
    void* image = nullptr;
    U32 imageSize = 0;
    if (type == AILFILETYPE_ADPCM_WAV) {
        AILSOUNDINFO info{};
        if (AIL_WAV_info(buffer, &info)) {
            AIL_decompress_ADPCM(&info, &image, &imageSize);
        }
    } else {
        AIL_decompress_ASI(buffer, size, path, &image, &imageSize, nullptr);
    }
    delete[] buffer;
    // Success is judged by the image pointer alone, which stays null when the header cannot be
    // read.
    if (image == nullptr) {
        m_isMilesData = FALSE;
        ShowError("Wave :: Cannot decode File : ", path);
        return false;
    }
    m_data = static_cast<BYTE*>(image);
    m_size = imageSize;
    return true;
}

void CWave::Reset() {
    if (m_data != nullptr) {
        if (m_isMilesData) {
            AIL_mem_free_lock(m_data); // also drops the image's device buffer
        } else {
            // Called while the address still belongs to this image, before the memory is given
            // back.
            platform::ForgetSoundImage(m_data);
            delete[] m_data;
        }
    }
    // Back to the empty state, so a further Reset, such as the destructor's, frees nothing twice.
    m_data = nullptr;
    m_size = 0;
    m_isMilesData = FALSE;
}
