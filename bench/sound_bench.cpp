// Sound: playing a cached wave (no decode, no upload) and MP3 decoding speed.
// Runs headless on OpenAL's null output unless ALSOFT_DRIVERS says otherwise.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/setup_settings.h"
#include "app/sound_mgr.h"
#include "foundation/res_mgr.h"
#include "platform/sound/mss.h"
#include "sound_probe.h"

namespace {

namespace fs = std::filesystem;

// Measures two sound costs: starting a wave that is already loaded, and turning an MP3 held in
// memory into PCM. The inputs are synthesised by the external tools sox and lame through Run, and
// a benchmark is skipped when they fail. SoundSetup prepares the folder, settings and sound
// manager for the wave test and undoes them afterwards, while the MP3 test needs only its own
// short-lived folder.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// A program that is not installed gives a non-zero status too, so it looks the same as one that
// failed.
bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A folder with data\wav\hit.wav, the sound settings and the current directory in it.
class SoundSetup {
public:
    explicit SoundSetup(DWORD soundMode) {
        // The final 0 keeps a value already in the environment. It is set before the sound manager
        // is created below.
        setenv("ALSOFT_DRIVERS", "null", 0);
        // The process id keeps two runs at the same time out of each other's folder.
        m_dir = fs::temp_directory_path() / ("tessaran-sound-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "data" / "wav");
        m_ok =
            Run("sox -n -r 22050 -c 1 -b 16 " + (m_dir / "data" / "wav" / "hit.wav").string() + " synth 0.5 sine 440");
        m_previous = fs::current_path();
        fs::current_path(m_dir);
        g_setup.soundMode = soundMode; // what the start-up reads from the registry
        g_setup.numSampleType = 0;
        // The settings above are filled in first so that they are in place at creation. If sox
        // failed, no manager is created at all.
        m_ok = m_ok && CSoundMgr::CreateInstance();
    }
    ~SoundSetup() {
        CSoundMgr::DestroyInstance();
        CResMgr::DestroyInstance();
        ResetSetupSettings();
        // Leaves the folder before deleting it. The error code overload below keeps a failed
        // removal from throwing out of the destructor.
        fs::current_path(m_previous);
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    bool Ok() const { return m_ok; }

private:
    fs::path m_dir;
    fs::path m_previous;
    bool m_ok = false;
};

// PlayWave of a wave already in the resource cache and on the device.
void BM_PlayWaveCached(benchmark::State& state) {
    SoundSetup setup(static_cast<DWORD>(state.range(0)));
    // This first play loads the wave before timing starts, and it is not attempted when the setup
    // failed.
    if (!setup.Ok() || !CSoundMgr::PlayWave("hit.wav", 0, 0, 60)) {
        state.SkipWithError("no sound setup (sox and the null output are needed)");
        return;
    }
    CSoundMgr::StopAllSamples();
    // A baseline, so the counter shows only uploads made inside the loop.
    std::uint64_t uploads = platform::GetSoundLayerStats().uploads;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSoundMgr::PlayWave("hit.wav", 10, 0, 60));
        state.PauseTiming();
        // Stopped off the clock, so that playing samples do not pile up from one iteration to the
        // next.
        CSoundMgr::StopAllSamples();
        state.ResumeTiming();
    }
    state.counters["uploads"] = static_cast<double>(platform::GetSoundLayerStats().uploads - uploads);
}
BENCHMARK(BM_PlayWaveCached)->Arg(1)->Arg(2)->ArgName("mode")->Unit(benchmark::kMicrosecond);

// Decoding a 10-second MP3 to a PCM image; "realtime" is audio seconds per second.
void BM_Mp3Decode(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("tessaran-mp3-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const int channels = static_cast<int>(state.range(0));
    std::string wav = (dir / "m.wav").string();
    std::string mp3 = (dir / "m.mp3").string();
    if (!Run("sox -n -r 44100 -c " + std::to_string(channels) + " -b 16 " + wav +
             " synth 10 sine 200-2000 sine 330 vol 0.6") ||
        !Run("lame --quiet -b 128 " + wav + " " + mp3)) {
        state.SkipWithError("sox or lame missing");
        fs::remove_all(dir);
        return;
    }
    std::string bytes = ReadBytes(mp3);
    // The MP3 is in memory by now, so the timed loop decodes from there and no file of that name
    // is left in the folder.
    fs::remove_all(dir);
    for (auto _ : state) {
        void* image = nullptr;
        U32 size = 0;
        AIL_decompress_ASI(bytes.data(), static_cast<U32>(bytes.size()), "m.mp3", &image, &size, nullptr);
        benchmark::DoNotOptimize(image);
        // Each pass frees the image it received; the release is part of the measured time.
        AIL_mem_free_lock(image);
    }
    // The rate divides by the measured time: 20 iterations in 2 seconds give 200 / 2 = 100 times
    // real time.
    state.counters["realtime"] =
        benchmark::Counter(10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mp3Decode)->Arg(1)->Arg(2)->ArgName("channels")->Unit(benchmark::kMillisecond);

} // namespace
