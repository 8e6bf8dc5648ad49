// Which effect animation (".str") an effect id plays, and how often it may repeat.
#pragma once

#include <string>

namespace fx {

// The file of the id ("" when it has none). A name with variants takes one by a random
// draw; a name with a smaller variant takes it while fewer effects are asked for.
// `maxRepeat` receives the extra plays allowed (0 for most).
std::string StrFileOf(int effectId, int* maxRepeat);

} // namespace fx
