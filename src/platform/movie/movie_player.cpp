/*
 * Plays a movie file by decoding pictures on demand and sound somewhat ahead of them, both placed
 * on one clock of movie seconds. Open builds a Decoder; the caller then polls Wait until a picture
 * is due and takes it with NextFrame. Both calls top up the sound and go through DecodeAhead,
 * which keeps one decoded picture pending until it is shown. Packets come from the file in mixed
 * order, so video packets met while reading for sound wait in a queue. Pause and Goto shift the
 * clock's start instead of keeping a separate position.
 */
#include "platform/movie/movie_player.h"

#include "platform/win32/win_time.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

#include "platform/sound/movie_sound.h"
#include "platform/win32/path_map.h"

namespace platform {

namespace {

// Sound decoded ahead of the pictures, and the video packets read past meanwhile.
constexpr int kSoundLeadMs = 500;
// Bounds the queue in a file whose sound lies far behind its pictures, where FeedSound would
// otherwise read on and on.
constexpr std::size_t kMaxWaitingPackets = 256;
// Gaps and overlaps in the sound's time stamps smaller than this are left alone.
constexpr double kSoundSlack = 0.02;
// A gap this long or longer is not filled with silence; the sound is queued directly after what
// came before.
constexpr double kMaxSoundGap = 2.0;

} // namespace

// Owns the FFmpeg objects and the sound output of one open movie. The sound members are usable as
// a set when `sound` is not null, which is why that pointer is the test used elsewhere.
struct MoviePlayer::Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0.0;
    bool inputDone = false;
    bool videoFlushed = false; // the end was sent to the picture decoder
    bool picturesDone = false;
    bool pending = false;     // `frame` holds a decoded frame not shown yet
    double pendingTime = 0.0; // its presentation time in seconds
    double skipUntil = -1.0;  // frames before this time are dropped (after Goto)
    int decodedCount = 0;
    std::deque<AVPacket*> videoPackets;

    // The sound track, when the movie has one and a sound output opened.
    AVCodecContext* audio = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* audioFrame = nullptr;
    MovieSound* sound = nullptr;
    int audioStream = -1;
    double audioTimeBase = 0.0;
    int soundRate = 0;
    int soundChannels = 0;
    double soundEnd = 0.0; // movie time at the end of the sound queued so far
    std::vector<std::int16_t> samples;

    // Also runs for a Decoder that Open gave up halfway: FFmpeg's free calls accept pointers that
    // are still null.
    ~Decoder() {
        CloseMovieSound(sound);
        DropWaitingPackets();
        swr_free(&resampler);
        av_frame_free(&audioFrame);
        avcodec_free_context(&audio);
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // av_packet_free clears just the loop's copy of the pointer, so the queue still has to be
    // emptied afterwards.
    void DropWaitingPackets() {
        for (AVPacket* waiting : videoPackets) {
            av_packet_free(&waiting);
        }
        videoPackets.clear();
    }

    // Reads one packet: pictures wait in the queue, sound is decoded and queued to the
    // track at once. False at the end of the file.
    bool ReadPacket() {
        if (inputDone) {
            return false;
        }
        // A read error is treated like the end of the file. The null packet makes the sound
        // decoder give out the frames it still holds; inputDone keeps this from being repeated
        // until Goto clears it.
        if (av_read_frame(format, packet) < 0) {
            inputDone = true;
            if (sound != nullptr) {
                avcodec_send_packet(audio, nullptr);
                ReceiveSound();
            }
            return false;
        }
        if (packet->stream_index == stream) {
            // The clone holds its own reference to the data, so the shared packet can be released
            // below. The queue owns the clone until Receive or DropWaitingPackets frees it.
            if (AVPacket* copy = av_packet_clone(packet)) {
                videoPackets.push_back(copy);
            }
        } else if (packet->stream_index == audioStream && sound != nullptr) {
            if (avcodec_send_packet(audio, packet) == 0) {
                ReceiveSound();
            }
        }
        av_packet_unref(packet);
        return true;
    }

    // Keeps the sound decoded ahead of the pictures.
    void FeedSound() {
        while (sound != nullptr && !inputDone && videoPackets.size() < kMaxWaitingPackets &&
               GetMovieSoundQueuedMs(sound) < kSoundLeadMs) {
            ReadPacket();
        }
    }

    // The next decoded picture into `frame`; false at the end or on an error.
    bool Receive() {
        while (true) {
            int result = avcodec_receive_frame(codec, frame);
            if (result == 0) {
                return true;
            }
            // EAGAIN means that the decoder wants more input. Anything else is the end of the
            // stream or an error, and both end the pictures.
            if (result != AVERROR(EAGAIN)) {
                return false;
            }
            if (!videoPackets.empty()) {
                AVPacket* next = videoPackets.front();
                videoPackets.pop_front();
                avcodec_send_packet(codec, next);
                av_packet_free(&next);
            } else if (!ReadPacket()) {
                // With no input left, one null packet makes the decoder release the pictures it
                // held back for reordering. The loop then goes on receiving until the decoder
                // reports its end.
                if (videoFlushed) {
                    return false;
                }
                avcodec_send_packet(codec, nullptr);
                videoFlushed = true;
            }
        }
    }

    void ReceiveSound() {
        while (avcodec_receive_frame(audio, audioFrame) == 0) {
            QueueSoundFrame();
            av_frame_unref(audioFrame);
        }
    }

    // Converts one decoded sound frame to 16-bit samples and queues it at its place on the
    // movie's clock: silence fills a gap, sound before the place (after a jump) is dropped.
    void QueueSoundFrame() {
        // An upper bound that includes samples still buffered in the resampler; swr_convert below
        // returns the real number of frames.
        int capacity = swr_get_out_samples(resampler, audioFrame->nb_samples);
        if (capacity <= 0) {
            return;
        }
        samples.resize(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(soundChannels));
        std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(samples.data())};
        int frames = swr_convert(resampler, out, capacity, const_cast<const std::uint8_t**>(audioFrame->extended_data),
                                 audioFrame->nb_samples);
        if (frames <= 0) {
            return;
        }
        std::size_t skip = 0;
        std::int64_t stamp = audioFrame->best_effort_timestamp;
        if (stamp != AV_NOPTS_VALUE) {
            // At 48000 Hz with soundEnd 1.0, a stamp of 1.5 s queues 24000 silent frames and moves
            // soundEnd to 1.5. A stamp of 0.5 s asks to skip 24000 frames, so a frame of 1024 is
            // dropped whole.
            double gap = static_cast<double>(stamp) * audioTimeBase - soundEnd;
            if (gap > kSoundSlack && gap < kMaxSoundGap) {
                std::vector<std::int16_t> silence(
                    static_cast<std::size_t>(gap * soundRate) * static_cast<std::size_t>(soundChannels), 0);
                QueueMovieSound(sound, silence.data(), silence.size() / static_cast<std::size_t>(soundChannels));
                soundEnd += gap;
            } else if (gap < -kSoundSlack) {
                skip = std::min(static_cast<std::size_t>(frames), static_cast<std::size_t>(-gap * soundRate));
            }
        }
        std::size_t kept = static_cast<std::size_t>(frames) - skip;
        if (kept > 0) {
            QueueMovieSound(sound, samples.data() + skip * static_cast<std::size_t>(soundChannels), kept);
            // Just the kept frames advance the clock, since the skipped ones cover time that is
            // already counted.
            soundEnd += static_cast<double>(kept) / soundRate;
        }
    }

    // Opens the sound track through the sound output; the movie plays silent when it can't.
    void OpenSound(double startTime) {
        MovieSoundOpener opener = GetMovieSoundSystem();
        if (opener == nullptr) {
            return;
        }
        const AVCodec* decoder = nullptr;
        // Passing the video stream as the related one prefers a sound track of the same program.
        audioStream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, stream, &decoder, 0);
        if (audioStream < 0 || decoder == nullptr) {
            audioStream = -1;
            return;
        }
        AVStream* track = format->streams[audioStream];
        audio = avcodec_alloc_context3(decoder);
        if (audio == nullptr || avcodec_parameters_to_context(audio, track->codecpar) < 0 ||
            avcodec_open2(audio, decoder, nullptr) < 0 || audio->sample_rate <= 0 ||
            audio->ch_layout.nb_channels <= 0) {
            CloseSoundDecoder();
            return;
        }
        soundRate = audio->sample_rate;
        // Mono stays mono, and any larger layout, such as 5.1, is mixed to stereo by the
        // resampler. The rate is the same on both sides.
        soundChannels = audio->ch_layout.nb_channels == 1 ? 1 : 2;
        AVChannelLayout layout;
        av_channel_layout_default(&layout, soundChannels);
        bool converts = swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_S16, soundRate, &audio->ch_layout,
                                            audio->sample_fmt, soundRate, 0, nullptr) == 0 &&
                        swr_init(resampler) == 0;
        av_channel_layout_uninit(&layout);
        audioFrame = av_frame_alloc();
        if (!converts || audioFrame == nullptr) {
            CloseSoundDecoder();
            return;
        }
        // The output is opened after every step that can fail, so the failure paths above have no
        // output to close.
        sound = opener(soundRate, soundChannels);
        if (sound == nullptr) {
            CloseSoundDecoder();
            return;
        }
        audioTimeBase = av_q2d(track->time_base);
        // Sound is expected from the video's start time on; a track that begins later is led in
        // with silence by QueueSoundFrame.
        soundEnd = startTime;
    }

    void CloseSoundDecoder() {
        swr_free(&resampler);
        av_frame_free(&audioFrame);
        avcodec_free_context(&audio);
        audioStream = -1;
    }
};

MoviePlayer::MoviePlayer() = default;

MoviePlayer::~MoviePlayer() { Close(); }

// Builds the new Decoder in a local pointer and hands it to the player at the end. Each early
// return therefore frees what was opened so far and leaves the player closed, as the first Close
// made it.
bool MoviePlayer::Open(const std::string& path) {
    Close();
    // The log level is global to FFmpeg, so this quiets its other users in the process too.
    av_log_set_level(AV_LOG_QUIET);
    auto decoder = std::make_unique<Decoder>();
    std::string host = MapPath(path);
    if (avformat_open_input(&decoder->format, host.c_str(), nullptr, nullptr) != 0) {
        return false;
    }
    if (avformat_find_stream_info(decoder->format, nullptr) < 0) {
        return false;
    }
    const AVCodec* codec = nullptr;
    decoder->stream = av_find_best_stream(decoder->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (decoder->stream < 0 || codec == nullptr) {
        return false;
    }
    AVStream* stream = decoder->format->streams[decoder->stream];
    decoder->codec = avcodec_alloc_context3(codec);
    if (decoder->codec == nullptr || avcodec_parameters_to_context(decoder->codec, stream->codecpar) < 0 ||
        avcodec_open2(decoder->codec, codec, nullptr) < 0) {
        return false;
    }
    int width = decoder->codec->width;
    int height = decoder->codec->height;
    // The limit keeps the picture buffer at 8192 * 8192 * 4 bytes, 256 MiB, or less.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        return false;
    }
    decoder->packet = av_packet_alloc();
    decoder->frame = av_frame_alloc();
    if (decoder->packet == nullptr || decoder->frame == nullptr) {
        return false;
    }
    decoder->timeBase = av_q2d(stream->time_base);
    AVRational rate = av_guess_frame_rate(decoder->format, stream, nullptr);
    // The fallback keeps m_fps above zero, which DecodeAhead and Goto need because they divide by
    // it.
    m_fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    double startTime =
        stream->start_time != AV_NOPTS_VALUE ? static_cast<double>(stream->start_time) * decoder->timeBase : 0.0;
    decoder->OpenSound(startTime);
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    m_decoder = std::move(decoder);
    m_finished = false;
    m_started = false;
    m_paused = false;
    m_shown = 0;
    return true;
}

void MoviePlayer::Close() {
    m_decoder.reset();
    m_width = 0;
    m_height = 0;
    m_pixels.clear();
    m_finished = false;
    m_started = false;
    m_paused = false;
    m_shown = 0;
}

// Needs an open decoder. Both tests must hold: the clock has not passed the end of the queued
// sound, and the output still has something queued, so an emptied queue lets the movie end.
bool MoviePlayer::SoundLeft() const {
    const Decoder& d = *m_decoder;
    return d.sound != nullptr && m_started && Elapsed() < d.soundEnd && GetMovieSoundQueuedMs(d.sound) > 0;
}

// The unsigned subtraction stays right when the millisecond counter wraps: start 0xFFFFFF00 and
// now 0x00000100 give 512 ms. While paused, time stands at the moment of the pause.
double MoviePlayer::Elapsed() const {
    DWORD now = m_paused ? m_pauseStartMs : timeGetTime();
    return static_cast<double>(now - m_startMs) / 1000.0;
}

// Makes sure that a picture is pending and returns at once if one already is, so repeated Wait
// calls decode nothing extra. At the end of the pictures it returns false and works out m_finished
// anew on each call, which lets the remaining sound run out.
bool MoviePlayer::DecodeAhead() {
    Decoder& d = *m_decoder;
    while (!d.pending) {
        if (!d.Receive()) {
            d.picturesDone = true;
            m_finished = !SoundLeft();
            return false;
        }
        std::int64_t stamp = d.frame->best_effort_timestamp;
        // A picture without a time stamp is placed by its count: at 25 frames per second the third
        // one gets 2 / 25 = 0.08 s.
        double time = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * d.timeBase
                                              : static_cast<double>(d.decodedCount) / m_fps;
        ++d.decodedCount;
        // A seek lands on an earlier key frame, so pictures before the target are decoded and
        // dropped. Half a frame of tolerance absorbs rounding: for a target of 0.40 s at 25 frames
        // per second, 0.36 + 0.02 is dropped and 0.40 + 0.02 is kept.
        if (d.skipUntil >= 0.0 && time + 0.5 / m_fps < d.skipUntil) {
            av_frame_unref(d.frame);
            continue;
        }
        d.skipUntil = -1.0;
        d.pending = true;
        d.pendingTime = time;
    }
    return true;
}

namespace {
// Rounds to the nearest millisecond. Negative times become 0, because converting them to an
// unsigned type is undefined.
DWORD SecondsToMs(double seconds) { return seconds > 0.0 ? static_cast<DWORD>(seconds * 1000.0 + 0.5) : 0; }
} // namespace

// Meant to be polled. False tells the caller to call NextFrame, which also holds for a closed or
// finished movie, where NextFrame then returns false.
bool MoviePlayer::Wait() {
    if (m_decoder == nullptr || m_finished) {
        return false;
    }
    if (m_paused) {
        return true;
    }
    if (!m_started) {
        return false; // the first frame is due at once
    }
    m_decoder->FeedSound();
    if (!DecodeAhead()) {
        return !m_finished; // no picture left: the movie lasts while its sound plays
    }
    return m_decoder->pendingTime > Elapsed();
}

// Checks neither the clock nor the pause; the pacing is left to Wait. False with Finished() still
// false means that the pictures have ended but sound is still playing.
bool MoviePlayer::NextFrame() {
    if (m_decoder == nullptr || m_finished) {
        return false;
    }
    m_decoder->FeedSound();
    if (!DecodeAhead()) {
        return false;
    }
    Decoder& d = *m_decoder;
    if (!m_started) {
        m_started = true;
        // Dating the start back makes the first picture due exactly now: with a time of 0.5 s the
        // clock starts 500 ms ago.
        m_startMs = timeGetTime() - SecondsToMs(d.pendingTime);
        StartMovieSound(d.sound); // the sound starts with the first picture
    }
    AVFrame* frame = d.frame;
    // The scaler is reused while the source size and format stay the same and rebuilt when they
    // change, so a change within the stream still fills the fixed m_width by m_height picture.
    d.scaler = sws_getCachedContext(d.scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                    m_width, m_height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (d.scaler != nullptr) {
        std::uint8_t* planes[4] = {m_pixels.data(), nullptr, nullptr, nullptr};
        int pitches[4] = {Pitch(), 0, 0, 0};
        sws_scale(d.scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
    }
    av_frame_unref(frame);
    d.pending = false;
    ++m_shown;
    return true;
}

void MoviePlayer::Pause(bool pause) {
    // A repeated pause would otherwise move m_pauseStartMs and lose the time already spent paused.
    if (pause == m_paused) {
        return;
    }
    if (pause) {
        m_pauseStartMs = timeGetTime();
    } else {
        // Moves the start by the length of the pause: started at 1000, paused at 5000 and resumed
        // at 8000 gives a start of 4000, so 4 s have elapsed both before and after.
        m_startMs += timeGetTime() - m_pauseStartMs;
    }
    m_paused = pause;
    if (m_decoder != nullptr) {
        PauseMovieSound(m_decoder->sound, pause);
    }
}

// Seeks to a key frame at or before the target and leaves the rest to decoding: DecodeAhead drops
// the early pictures through skipUntil, and QueueSoundFrame drops the early sound through
// soundEnd.
bool MoviePlayer::Goto(int frame) {
    if (m_decoder == nullptr || frame < 0) {
        return false;
    }
    Decoder& d = *m_decoder;
    double target = static_cast<double>(frame) / m_fps;
    std::int64_t stamp = d.timeBase > 0.0 ? static_cast<std::int64_t>(target / d.timeBase) : 0;
    if (av_seek_frame(d.format, d.stream, stamp, AVSEEK_FLAG_BACKWARD) < 0) {
        m_finished = true;
        return false;
    }
    // Flushing discards pictures from the old position and also takes the decoder out of its end
    // state, so a jump back works after the movie has run out.
    avcodec_flush_buffers(d.codec);
    av_frame_unref(d.frame);
    d.DropWaitingPackets();
    if (d.sound != nullptr) {
        avcodec_flush_buffers(d.audio);
        FlushMovieSound(d.sound);
        d.soundEnd = target; // the sound goes on from the same place
    }
    d.inputDone = false;
    d.videoFlushed = false;
    d.picturesDone = false;
    d.pending = false;
    d.skipUntil = target;
    m_finished = false;
    // The movie's clock continues at the frame.
    DWORD now = m_paused ? m_pauseStartMs : timeGetTime();
    // Uses the same "now" as Elapsed, so the elapsed time equals the target even while paused, and
    // resuming later adds the pause as usual.
    m_startMs = now - SecondsToMs(target);
    m_started = true;
    return true;
}

// The lambda captures nothing, so it converts to the plain function pointer MovieMaker; its return
// type is spelled out to match.
void InstallFfmpegMovies() {
    SetMovieMaker([]() -> std::unique_ptr<Movie> { return std::make_unique<MoviePlayer>(); });
}

} // namespace platform
