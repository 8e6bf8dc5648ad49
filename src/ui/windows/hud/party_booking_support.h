// What the party booking windows share: the job groups and their labels, the regions and
// maps of the booking list, the level text check, the message boxes and the saved place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/party_booking_list.h"

class UIWindow;
struct UIWindowRect;

namespace partybooking {

constexpr int kGroupCount = 8;
constexpr int kJobSlots = 6;
// The search list's group 0 and its only job row: any job.
constexpr int kAnyJobMsg = 1766;
constexpr int kNotDigitsMsg = 1770;
constexpr int kLevelRangeMsg = 2601;
constexpr int kLevelSpan = 15;
// The booking list's first region id; the region ids below it are not listed.
constexpr int kFirstListedRegion = 2;

// Group 1-8: its first job number and its number of jobs; 0 for any other group.
int FirstJobOfGroup(int group);
int JobCountOfGroup(int group);
// The label of a job (1-63) and of a group (0-8).
std::string JobLabel(int job);
std::string GroupLabel(int group);

// The booking list's region names (region ids from kFirstListedRegion on) and the maps
// of a region id (empty when it has none).
const std::vector<std::string>& RegionNames();
std::vector<std::string> MapNamesOfRegion(int regionId);

// The highest level a booking can name.
int MaxLevel();
// A level text: every character a digit (an empty text is 0); false otherwise.
bool ParseLevel(const std::string& text, int& level);
// The message box of the booking windows (caption "message", 280 x 120, OK only).
void ShowBox(const std::string& text);
void ShowMsgBox(int msgId);
// Message 2601 with the highest level.
void ShowLevelRangeBox();

// Binds the window's saved place: an entry the class does not accept is reset to the
// window's own place and size; the window then moves to it.
void BindRect(UIWindow& window, const char* className, UIWindowRect*& slot, std::intptr_t a);

} // namespace partybooking
