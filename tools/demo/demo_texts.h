// The demo's message table: our own English texts for the messages the login road, its
// windows and its failure boxes show.
#pragma once

#include <string>

namespace demo {

// The bytes of "msgStringTable.txt": one "#"-ended text a line, line n for message n.
std::string MessageTable();

// The text of one message (empty for a message the demo does not word).
std::string MessageText(int id);

// The bytes of "tipofday.txt": the tips of the day, lines ended by a line feed and each tip
// by "#".
std::string TipOfTheDayFile();

} // namespace demo
