// The demo world: a game folder made only by our own writers (an archive with the
// message table, interface images, the cursor, one character's sprites and a generated
// map) and the settings of the demo server that serves it on 127.0.0.1.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/local_servers.h"

namespace demo {

// The archive the client opens for every edition.
constexpr const char* kArchiveName = "data.tpa";
// The client information the edition switch below reads, written loose into the data
// folder once the server knows its port.
constexpr const char* kClientInfoName = "clientinfo.xml";
constexpr const char* kEditionSwitch = "1tes1";
// The map the demo character stands on, and its cell.
constexpr const char* kMapName = "velmora";
constexpr int kStartX = 40;
constexpr int kStartY = 40;
// The world map's picture and, on it, the box of the demo map (left, top, right, bottom in
// the picture's pixels), where the picture paints the map and the world-view script puts it.
constexpr int kWorldPictureWidth = 512;
constexpr int kWorldPictureHeight = 384;
constexpr int kWorldMapBox[4] = {192, 112, 320, 240};
// The demo character.
constexpr const char* kCharName = "Tove";
constexpr std::int32_t kCharId = 150001;
constexpr int kCharSlot = 0;
constexpr int kCharJob = 0;
constexpr int kCharSex = 1;
constexpr int kCharHead = 2;
// The colours the figure's layers are filled with (ARGB), so that a screenshot can find
// the character on the map.
constexpr std::uint32_t kBodyColour = 0xFF2A7BD4;
constexpr std::uint32_t kHeadColour = 0xFFE8B64A;

// One file of the archive: its game path (below "data\") and its bytes.
using DemoFile = std::pair<std::string, std::string>;

// Every file of the demo archive. Needs the game state's job tables and the sprite-path
// builder (MakeDemoFiles readies them when they are not).
std::vector<DemoFile> MakeDemoFiles();

// The files beside the archive: their paths below the folder and their bytes.
std::vector<DemoFile> MakeLooseFiles();

// Writes <folder>/data.tpa and the folders the client expects; false with a reason.
bool WriteDemoFolder(const std::string& folder, std::string* error);

// The client information pointing at the account server on 127.0.0.1:port.
std::string DemoClientInfo(std::uint16_t accountPort);
// Writes it to <folder>/data/clientinfo.xml; false when it cannot be written.
bool WriteDemoClientInfo(const std::string& folder, std::uint16_t accountPort);

// The local servers' settings: one character on the demo map.
testsupport::LocalServerSettings DemoServerSettings();

} // namespace demo
