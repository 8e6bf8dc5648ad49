// The sound library calls in the shape the client makes them: a digital driver,
// 2D sample handles, one 3D provider with a listener and 3D sample handles, music
// streams, wave-file detection and decompression. Built on OpenAL Soft and libmpg123;
// with no sound device, OpenAL's null output plays (ALSOFT_DRIVERS=null).
//
// Volumes run 0..127. 3D coordinates are left-handed (x right, y up, z ahead).
// A wave image is a whole RIFF WAVE file in memory; each image is uploaded to the
// sound device once and reused until its owner frees it (AIL_mem_free_lock, or
// platform::ForgetSoundImage for memory of its own).
#pragma once

#include <cstddef>
#include <cstdint>

using S8 = std::int8_t;
using U8 = std::uint8_t;
using S16 = std::int16_t;
using U16 = std::uint16_t;
using S32 = std::int32_t;
using U32 = std::uint32_t;
using F32 = float;

struct AilDriver;
struct AilSample;
struct Ail3dObject;
struct AilStream;

using HDIGDRIVER = AilDriver*;
using HSAMPLE = AilSample*;
using H3DPOBJECT = Ail3dObject*; // the listener or a 3D sample
using H3DSAMPLE = Ail3dObject*;
using HSTREAM = AilStream*;
using HPROVIDER = U32;
using HPROENUM = U32;
using M3DRESULT = S32;

constexpr HPROENUM HPROENUM_FIRST = 0;

// Sample and stream status.
constexpr U32 SMP_FREE = 1;
constexpr U32 SMP_DONE = 2; // finished, or never started
constexpr U32 SMP_PLAYING = 4;
constexpr U32 SMP_STOPPED = 8; // paused

// 3D provider results.
constexpr M3DRESULT M3D_NOERR = 0;
constexpr M3DRESULT M3D_NOTINIT = 1;
constexpr M3DRESULT M3D_ALREADYOPEN = 2;
constexpr M3DRESULT M3D_NOTFOUND = 3;

// File types answered by AIL_file_type.
constexpr S32 AILFILETYPE_UNKNOWN = 0;
constexpr S32 AILFILETYPE_PCM_WAV = 1;
constexpr S32 AILFILETYPE_ADPCM_WAV = 2;
constexpr S32 AILFILETYPE_OTHER_WAV = 3;
constexpr S32 AILFILETYPE_MPEG_L1_AUDIO = 11;
constexpr S32 AILFILETYPE_MPEG_L2_AUDIO = 12;
constexpr S32 AILFILETYPE_MPEG_L3_AUDIO = 13;

// Wave format tags.
constexpr S32 WAVE_FORMAT_PCM = 0x0001;
constexpr S32 WAVE_FORMAT_ADPCM = 0x0002; // Microsoft ADPCM
constexpr S32 WAVE_FORMAT_IMA_ADPCM = 0x0011;
constexpr S32 WAVE_FORMAT_MPEG = 0x0050; // layers 1 and 2
constexpr S32 WAVE_FORMAT_MPEGLAYER3 = 0x0055;

// What AIL_WAV_info reports about a wave image.
struct AILSOUNDINFO {
    S32 format;              // the format tag
    const void* data_ptr;    // first byte of the sound data
    U32 data_len;            // bytes of sound data
    U32 rate;                // frames per second
    S32 bits;                // bits per sample (4 for ADPCM)
    S32 channels;            //
    U32 samples;             // frames in the data
    U32 block_size;          // bytes of one block (one frame for PCM)
    const void* initial_ptr; // the whole wave image
};

// Progress callback of a long decompression (may be null).
using AILLENGTHYCB = S32 (*)(U32 state, std::uintptr_t user);

// Start-up and shut-down; both may be called any number of times. Shut-down closes
// every driver, sample, 3D object and stream that is still open.
S32 AIL_startup();
void AIL_shutdown();
char* AIL_set_redist_directory(const char* dir);
S32 AIL_set_preference(U32 number, S32 value);
const char* AIL_last_error();

// One digital driver at a time.
HDIGDRIVER AIL_open_digital_driver(U32 frequency, S32 bits, S32 channels, U32 flags);
void AIL_close_digital_driver(HDIGDRIVER driver);

// 2D samples: played as they are, not positioned.
HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver);
void AIL_release_sample_handle(HSAMPLE sample);
void AIL_init_sample(HSAMPLE sample);
S32 AIL_set_sample_file(HSAMPLE sample, const void* file_image, S32 block);
void AIL_set_sample_volume(HSAMPLE sample, S32 volume);
S32 AIL_sample_volume(HSAMPLE sample);
void AIL_start_sample(HSAMPLE sample);
void AIL_end_sample(HSAMPLE sample);
U32 AIL_sample_status(HSAMPLE sample);

// The one 3D provider, "Miles Fast 2D Positional Audio", on the open driver.
S32 AIL_enumerate_3D_providers(HPROENUM* next, HPROVIDER* dest, char** name);
M3DRESULT AIL_open_3D_provider(HPROVIDER provider);
void AIL_close_3D_provider(HPROVIDER provider);
S32 AIL_3D_speaker_type(HPROVIDER provider);
void AIL_set_3D_speaker_type(HPROVIDER provider, S32 type);
S32 AIL_3D_room_type(HPROVIDER provider); // -1: the provider has no room types
void AIL_set_3D_room_type(HPROVIDER provider, S32 type);
H3DPOBJECT AIL_open_3D_listener(HPROVIDER provider);
void AIL_close_3D_listener(H3DPOBJECT listener);
H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER provider);
void AIL_release_3D_sample_handle(H3DSAMPLE sample);
S32 AIL_set_3D_sample_file(H3DSAMPLE sample, const void* file_image);
void AIL_set_3D_sample_effects_level(H3DSAMPLE sample, F32 level);
F32 AIL_3D_sample_effects_level(H3DSAMPLE sample);
void AIL_set_3D_position(H3DPOBJECT object, F32 x, F32 y, F32 z);
void AIL_3D_position(H3DPOBJECT object, F32* x, F32* y, F32* z);
void AIL_set_3D_orientation(H3DPOBJECT object, F32 x_face, F32 y_face, F32 z_face, F32 x_up, F32 y_up, F32 z_up);
void AIL_3D_orientation(H3DPOBJECT object, F32* x_face, F32* y_face, F32* z_face, F32* x_up, F32* y_up, F32* z_up);
void AIL_set_3D_sample_volume(H3DSAMPLE sample, S32 volume);
S32 AIL_3D_sample_volume(H3DSAMPLE sample);
// Full volume up to the minimum distance, then falling as minimum / distance;
// silent from the maximum distance on.
void AIL_set_3D_sample_distances(H3DSAMPLE sample, F32 max_dist, F32 min_dist);
void AIL_3D_sample_distances(H3DSAMPLE sample, F32* max_dist, F32* min_dist);
void AIL_start_3D_sample(H3DSAMPLE sample);
void AIL_end_3D_sample(H3DSAMPLE sample);
U32 AIL_3D_sample_status(H3DSAMPLE sample);

// Music streams: PCM wave files and MPEG audio, decoded on a thread of the layer with
// several seconds queued ahead. A loop count of 0 repeats for ever, n plays n times.
HSTREAM AIL_open_stream(HDIGDRIVER driver, const char* filename, S32 stream_mem);
void AIL_close_stream(HSTREAM stream);
void AIL_start_stream(HSTREAM stream);
void AIL_pause_stream(HSTREAM stream, S32 onoff);
void AIL_set_stream_volume(HSTREAM stream, S32 volume);
S32 AIL_stream_volume(HSTREAM stream);
void AIL_set_stream_loop_count(HSTREAM stream, S32 count);
S32 AIL_stream_loop_count(HSTREAM stream);
S32 AIL_stream_status(HSTREAM stream);

// Wave images.
S32 AIL_file_type(const void* data, S32 size);
S32 AIL_WAV_info(const void* data, AILSOUNDINFO* info);
// IMA or Microsoft ADPCM to a 16-bit PCM wave image (free with AIL_mem_free_lock).
S32 AIL_decompress_ADPCM(const AILSOUNDINFO* info, void** outdata, U32* outsize);
// MPEG audio (plain or in a RIFF wave) to a 16-bit PCM wave image.
S32 AIL_decompress_ASI(const void* indata, U32 insize, const char* filename_ext, void** outdata, U32* outsize,
                       AILLENGTHYCB callback);
void* AIL_mem_alloc_lock(U32 size);
void AIL_mem_free_lock(void* ptr);

namespace platform {

// Drops the device buffer made from a wave image whose memory is about to be freed;
// samples playing it stop.
void ForgetSoundImage(const void* image);

// Tests: enumerate no 3D provider, as on a system that has none.
void HideSoundProviders(bool hide);

} // namespace platform
