/*
 * Installs WebKit for browser windows and FFmpeg for movies.
 */
#include "client_engines.h"

#include "platform/browser/webkit_engine.h"
#include "platform/movie/movie_player.h"

void InstallClientEngines() {
    platform::browser::InstallWebKitEngine();
    platform::InstallFfmpegMovies();
}
