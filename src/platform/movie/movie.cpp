/*
 * Holds the process-wide choice of movie decoder and sound output as two function pointers, and
 * draws a finished picture into a window. CreateMovie calls the maker set last, so one has to be
 * set before movies are created. PresentFrameToWindow uses neither pointer and goes through SDL's
 * window surface.
 */
#include "platform/movie/movie.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/win32/win_window.h"

namespace platform {
namespace {

MovieSoundOpener g_soundOpener = nullptr;
MovieMaker g_maker = nullptr;

} // namespace

void SetMovieSoundSystem(MovieSoundOpener opener) { g_soundOpener = opener; }

MovieSoundOpener GetMovieSoundSystem() { return g_soundOpener; }

void SetMovieMaker(MovieMaker maker) { g_maker = maker; }

std::unique_ptr<Movie> CreateMovie() { return g_maker != nullptr ? g_maker() : nullptr; }

bool PresentFrameToWindow(HWND window, const unsigned char* bgra, int width, int height, int pitch) {
    SDL_Window* sdl = SdlWindowFromHandle(window);
    if (sdl == nullptr || bgra == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    SDL_Surface* target = SDL_GetWindowSurface(sdl);
    if (target == nullptr) {
        return false;
    }
    // The surface borrows the caller's pixels without copying them.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(bgra), width, height, 32, pitch,
                                                             SDL_PIXELFORMAT_BGRA32);
    if (source == nullptr) {
        return false;
    }
    // Fit the picture, keeping its proportions.
    double scale = std::min(static_cast<double>(target->w) / width, static_cast<double>(target->h) / height);
    SDL_Rect place;
    // A 640x480 picture in a 1920x1080 window takes the smaller scale, 2.25, and lands as
    // 1440x1080 at x 240, y 0. Very flat pictures keep at least one pixel each way.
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
