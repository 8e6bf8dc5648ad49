// The demo's block figures: sprites and actions of plain coloured blocks for the standing
// NPCs, the monsters and the dropped items, and the items' and skills' pictures, each kind
// in its own colour from the demo catalog, at the names the client looks them up by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/demo_catalog.h"
#include "demo/demo_world.h"
#include "sprite_writer.h"

namespace demo {

// The file word of an actor kind's sprite (the job name the scripts give): "ELDER_BRANN".
std::string ActorSpriteName(const DemoActorKind& kind);
// The resource word of an item kind (its pictures and its ground sprite): "red_draught".
std::string ItemResourceName(const DemoItemKind& kind);
// The id word of a skill (its icon's name): "BASH".
std::string SkillIdName(const DemoSkillKind& skill);

// Every actor kind of the catalog: the NPCs and the monsters.
std::vector<DemoActorKind> DemoActorKinds();

// A palette whose index 1 and 2 are the two colours; index 0 is the see-through one.
RawPalette FigurePalette(std::uint32_t first, std::uint32_t second);
// A width x height block of index 1 with an outline of index 2.
std::vector<BYTE> OutlinedBlock(int width, int height);
// A sprite of one width x height block filled with `fill` and outlined with `edge`.
std::string BlockSprite(int width, int height, std::uint32_t fill, std::uint32_t edge);
// An action file whose every action holds one motion of `clips` copies of image 0
// (width x height) centred at (x, y), with one attach point.
std::string StillAct(int actions, int clips, int width, int height, int x, int y, CActAnchor anchor);

// The NPCs' and monsters' figures where the client looks for them by job name.
void AddActorFigures(std::vector<DemoFile>& files);
// Each item's inventory picture, collection picture and ground sprite, the pictures the
// client falls back to for an unknown item, and the skills' icons.
void AddItemPictures(std::vector<DemoFile>& files);
// The book window's four page buttons and the text of the elder's book.
void AddBookFiles(std::vector<DemoFile>& files);

} // namespace demo
