// What the homunculus and pet windows share: their saved rectangle, the name input, the
// rename dialogue, the feed confirmation and the refusal of feeding during a trade.
#pragma once

#include <string>

class UIEditCtrl2;
class UINormalMB;
class UIWindow;
struct UIWindowRect;

// Binds the saved rectangle: an unusable one becomes 150, 100, 280 x defaultHeight; the
// window moves to its place.
void BindCompanionRect(UIWindow& window, const char* className, UIWindowRect* rect, int defaultHeight);

// The 80 x 16 name input (at most 50 bytes, light grey) with the name, out of sight when
// hidden.
UIEditCtrl2* AddCompanionNameInput(UIWindow& window, int x, int y, bool hidden, const char* name);

enum class RenameAnswer { Refused, Cancelled, Accepted };
// A name of 24 bytes or more gets the too-long message and one holding a text tag message
// 2812, in an OK box; any other is offered with the confirmation message formatted with
// it, in an OK / Cancel box.
RenameAnswer AskRename(const std::string& name, int tooLongMsg, int confirmMsg);

// The non-modal OK / Cancel box of message 601, owned by the window and shown.
UINormalMB* OpenFeedConfirmation(UIWindow& owner);
// The feed request goes to the game mode, unless the trade window is open: then the
// refusal message is a red chat line.
void FeedUnlessTrading(int refusalMsg, int request);

// Where a hidden control sits.
inline constexpr int kOutOfSight = -100;
