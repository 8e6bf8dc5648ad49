/*
 * Supplies the demo's message texts and writes them out in the client's text file formats. A
 * message is looked up by id in a sparse map first, and an id missing there is passed on to the
 * journal's texts. The message table is then made by asking for each id in turn, so a text's
 * position in the file is its id and gaps must still take up a line. The tips of the day are a
 * separate fixed text that does not use the map.
 */
#include "demo/demo_texts.h"

#include <map>

#include "demo/demo_journal.h"
#include "locale/msg_str.h"

namespace demo {

namespace {

// The map is built on the first call and only read afterwards, so the returned reference stays
// valid while the program runs. An id entered twice still compiles, but just one of the two texts
// is kept. Placeholders such as %s and %02d are part of a message's contract: a new wording must
// keep their number, types and order. In "%d%%" the doubled sign prints one percent sign, so 40
// becomes "40%". Spaces at the start or end, as in " failed" and "(new) ", belong to the text,
// since nothing here adds them.
const std::map<int, std::string>& Texts() {
    static const std::map<int, std::string> texts = {
        // Connection and login failures.
        {1, "The server could not be reached."},
        {2, "The connection to the server was lost."},
        {4, "The server refused the login."},
        {5, "The server is closed for now."},
        {6, "This account name is not known here."},
        {7, "The character server did not accept the request."},
        {8, "This account can no longer log in."},
        {9, "The character could not be chosen."},
        {10, "The character could not be made."},
        {208, "The character server refused the connection."},
        {241, "This account is already logged in."},
        {264, "The server is full; please try again later."},
        {266, "This account is blocked."},
        {267, "The password is wrong."},
        {305, "The server does not accept this client."},
        {310, "This client is too old for the server."},
        {439, "The server is being looked after; please try again later."},
        {440, "Too many connections from this address."},
        {528, "an unknown address"},
        // Questions and the login window.
        {17, "Leave the game?"},
        {18, "The account name is too short."},
        {19, "Delete this character?"},
        {100, "No payment information."},
        {314, "Make an account"},
        {3074, "Replay"},
        // Wait texts and list marks.
        {121, "Please wait..."},
        {122, "Connecting to the server..."},
        {123, "Making the character..."},
        {124, "Deleting the character..."},
        {482, "(new) "},
        // The character selection.
        {823, "This character cannot be used now: %s"},
        {2006, "Extra"},
        {2007, "slot"},
        {2009, "Reserve"},
        {2097, "Deleted on %d/%d at %02d:%02d:%02d"},
        {2797, "No character yet: press the + of a free slot."},
        // The sound and detail options.
        {1485, "Sound"},
        {1495, "Music"},
        {1496, "Effects"},
        {3089, "On"},
        {1484, "Graphics"},
        {324, "Sprites"},
        {325, "Textures"},
        {1497, "Skin"},
        {278, "Snap"},
        {1591, "Show"},
        {1998, "Smooth textures"},
        {1999, "Monsters"},
        {2000, "Skills"},
        {2001, "Items"},
        {2002, "No Ctrl"},
        {2003, "Battle icon"},
        {3090, "Basic skin"},
        {3091, "Choose the interface skin"},
        // The tip of the day, the prohibition list, the keypad and the command list.
        {174, "Tip of the day"},
        {175, "Did you know?"},
        {176, "Show at start"},
        {714, "Prohibitions"},
        {719, "Mute"},
        {720, "Mute for good"},
        {721, "Unmute"},
        {1011, "A password has 4 to 8 digits."},
        {1012, "Password"},
        {1013, "New password"},
        {1014, "New password again"},
        {1016, "The two new passwords differ."},
        {1017, "Storage password"},
        {2010, "Commands"},
        // The map window, its memo editor and the minimap strip.
        {2741, "Close"},
        {2742, "Quests"},
        {2743, "Show the quest marks"},
        {2744, "Facilities"},
        {2745, "Show the facilities"},
        {2746, "Members"},
        {2747, "Show party and guild members"},
        {2748, "Place a memo"},
        {2749, "Boss"},
        {2750, "You are here"},
        {2751, "Delete this memo?"},
        {2752, "Quest"},
        {2753, "Type a memo"},
        {2754, "Save the memo"},
        {2755, "Map memo"},
        {2767, "This map has no map window."},
        {2855, "Facilities on or off"},
        {2856, "Zoom in"},
        {2857, "Zoom out"},
        {2858, "Map window"},
        {2859, "World map"},
        // The refining window, the crafting lists and the making windows.
        {218, "Cancel"},
        {424, "There is nothing to choose."},
        {425, "Make"},
        {426, " is to be made"},
        {427, " needs:"},
        {428, " failed"},
        {429, " is made"},
        {430, " could not be made."},
        {431, " was made."},
        {498, "The refine succeeded."},
        {499, "The refine failed."},
        {812, "Repair"},
        {813, "The item is repaired."},
        {910, "Weapon refine"},
        {1537, "The refine failed and the item lost a level."},
        {2600, "%s [%d options]"},
        {2966, "Refine"},
        {2967, "The protection is in use."},
        {2968, "Not enough zell."},
        {2969, "Not enough protection items."},
        {2970, "This item cannot be refined."},
        {2971, "Success!"},
        {2972, "Failure"},
        {2973, "Return"},
        {2974, "Chance"},
        {3241, "Again"},
        {3242, "The offer has changed."},
        {3243, "The material is used up."},
        {3244, "Not enough zell for another try."},
        {3245, "Not enough protection items for another try."},
        {3246, "The item is gone."},
        {3285, "%d%%"},
        // The friends and party list, its mini windows and friend options.
        {96, "Leave the party"},
        {97, "Expel"},
        {98, "Add"},
        {99, "Whisper"},
        {101, "Party settings"},
        {102, "Friends"},
        {103, "Party"},
        {191, "Not available here."},
        {351, "Remove friend"},
        {355, "Friend options"},
        {356, "Remove this friend?"},
        {357, "Leave the party?"},
        {359, "Open whispers from friends"},
        {360, "Whisper"},
        {361, "Open whispers from others"},
        {362, "Sound for new whispers"},
        {363, "Expel this member?"},
        {1330, "Invite %s"},
        {1532, "Make leader"},
        {1533, "Hand the lead over?"},
        {1534, "That member is offline."},
        {1626, "Unlock"},
        {1627, "Lock"},
        {2054, "Make a party"},
        {2055, "Leave"},
        {2056, "Invite"},
        {2070, "Only the leader invites."},
        {2808, "Send mail"},
        {3101, "Pin"},
        {3102, "Unpin"},
        {3145, "That place is taken."},
        {3231, "Members"},
        {3236, "Nothing to choose."},
    };
    return texts;
}

} // namespace

// The map above wins over the journal: an id worded in both places shows the text from here. To
// let the journal word a message, its entry must be taken out of the map.
std::string MessageText(int id) {
    // A lookup with find leaves the map unchanged for an unknown id; the map is const, so the
    // index operator would not compile.
    const auto found = Texts().find(id);
    return found != Texts().end() ? found->second : JournalText(id);
}

std::string TipOfTheDayFile() {
    // The pieces are joined into one string by the compiler, so the space before a break, as after
    // "F1 to", has to stay. There are three tips of two lines each. No line feed follows a "#", so
    // the next tip's first line starts right behind it, and the last tip needs its "#" too.
    return "Click the ground to walk there.\nClick a Slimeling to fight it.#"
           "Alt+E opens your items, Alt+Q your equipment.\nDrag an item onto the short-cut bar to use it with F1 to "
           "F9.#"
           "Talk to Merchant Isra to buy and sell.\nKeeper Odo keeps your storage.#";
}

// Only ids from 0 to kMsgStrCount - 1 reach the file. A text entered under a higher id would still
// be found by MessageText but would be missing from the table.
std::string MessageTable() {
    std::string table;
    for (int id = 0; id < kMsgStrCount; ++id) {
        table += MessageText(id) + "#\r\n";
    }
    return table;
}

} // namespace demo
