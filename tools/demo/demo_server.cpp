// The demo server: the account, character and map servers in one process on 127.0.0.1,
// serving the demo character to each login and playing the demo map's world behind the map
// entry, its clock following real time. It writes the account server's port into the
// demo folder's client information, prints it, and runs until SIGINT or SIGTERM.
//   tdemo_server <demo folder>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "demo/demo_map_session.h"
#include "demo/demo_world.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

// The world's seed: every run of the demo starts the same.
constexpr std::uint32_t kWorldSeed = 118;
// What the world keeps of the player between runs, in the demo folder.
constexpr char kSaveFileName[] = "demo_server_save.bin";

void OnSignal(int) { g_stop = 1; }

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <demo folder>\n", argv[0]);
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The world outlives the servers that call it.
    demo::DemoMapSession world(kWorldSeed, (std::filesystem::path(argv[1]) / kSaveFileName).string());
    testsupport::LocalServers servers(demo::DemoServerSettings());
    servers.SetMapSessionHandler(&world);
    if (!servers.IsReady()) {
        std::fprintf(stderr, "demo server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    const std::uint16_t port = servers.Port(testsupport::LocalServerKind::Account);
    if (!demo::WriteDemoClientInfo(argv[1], port)) {
        std::fprintf(stderr, "demo server: cannot write the client information into %s/data\n", argv[1]);
        return 1;
    }
    std::printf("demo server listening on 127.0.0.1:%u\n", static_cast<unsigned>(port));
    std::fflush(stdout);
    while (g_stop == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    servers.Stop();
    std::printf("demo server stopped\n");
    return 0;
}
