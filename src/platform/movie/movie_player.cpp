#include "platform/movie/movie_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/win32/path_map.h"
#include "platform/win32/win_window.h"

namespace platform {

struct MoviePlayer::Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0.0;
    bool inputDone = false;
    bool pending = false;     // `frame` holds a decoded frame not shown yet
    double pendingTime = 0.0; // its presentation time in seconds
    double skipUntil = -1.0;  // frames before this time are dropped (after Goto)
    int decodedCount = 0;

    ~Decoder() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // The next decoded frame into `frame`; false at the end or on an error.
    bool Receive() {
        while (true) {
            int result = avcodec_receive_frame(codec, frame);
            if (result == 0) {
                return true;
            }
            if (result != AVERROR(EAGAIN)) {
                return false;
            }
            if (inputDone) {
                return false;
            }
            int read = av_read_frame(format, packet);
            if (read < 0) {
                inputDone = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                avcodec_send_packet(codec, packet);
            }
            av_packet_unref(packet);
        }
    }
};

MoviePlayer::MoviePlayer() = default;

MoviePlayer::~MoviePlayer() { Close(); }

bool MoviePlayer::Open(const std::string& path) {
    Close();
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
    m_fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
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

bool MoviePlayer::IsOpen() const { return m_decoder != nullptr; }

double MoviePlayer::Elapsed() const {
    Clock::time_point now = m_paused ? m_pauseStart : Clock::now();
    return std::chrono::duration<double>(now - m_start).count();
}

bool MoviePlayer::DecodeAhead() {
    Decoder& d = *m_decoder;
    while (!d.pending) {
        if (!d.Receive()) {
            m_finished = true;
            return false;
        }
        std::int64_t stamp = d.frame->best_effort_timestamp;
        double time = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * d.timeBase
                                              : static_cast<double>(d.decodedCount) / m_fps;
        ++d.decodedCount;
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
    if (!DecodeAhead()) {
        return false;
    }
    return m_decoder->pendingTime > Elapsed();
}

bool MoviePlayer::NextFrame() {
    if (m_decoder == nullptr || m_finished || !DecodeAhead()) {
        return false;
    }
    Decoder& d = *m_decoder;
    if (!m_started) {
        m_started = true;
        m_start =
            Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(d.pendingTime));
    }
    AVFrame* frame = d.frame;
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
    if (pause == m_paused) {
        return;
    }
    if (pause) {
        m_pauseStart = Clock::now();
    } else {
        m_start += Clock::now() - m_pauseStart;
    }
    m_paused = pause;
}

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
    avcodec_flush_buffers(d.codec);
    av_frame_unref(d.frame);
    d.inputDone = false;
    d.pending = false;
    d.skipUntil = target;
    m_finished = false;
    // The movie's clock continues at the frame.
    Clock::time_point now = m_paused ? m_pauseStart : Clock::now();
    m_start = now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(target));
    m_started = true;
    return true;
}

bool PresentFrameToWindow(HWND window, const unsigned char* bgra, int width, int height, int pitch) {
    SDL_Window* sdl = SdlWindowFromHandle(window);
    if (sdl == nullptr || bgra == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    SDL_Surface* target = SDL_GetWindowSurface(sdl);
    if (target == nullptr) {
        return false;
    }
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(bgra), width, height, 32, pitch,
                                                             SDL_PIXELFORMAT_BGRA32);
    if (source == nullptr) {
        return false;
    }
    // Fit the picture, keeping its proportions.
    double scale = std::min(static_cast<double>(target->w) / width, static_cast<double>(target->h) / height);
    SDL_Rect place;
    place.w = std::max(1, static_cast<int>(std::lround(width * scale)));
    place.h = std::max(1, static_cast<int>(std::lround(height * scale)));
    place.x = (target->w - place.w) / 2;
    place.y = (target->h - place.h) / 2;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    bool ok = SDL_BlitScaled(source, nullptr, target, &place) == 0;
    SDL_FreeSurface(source);
    return SDL_UpdateWindowSurface(sdl) == 0 && ok;
}

} // namespace platform
