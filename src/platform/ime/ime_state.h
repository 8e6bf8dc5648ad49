// The input context's state, shared by the Imm* calls and the host's event adapter.
#pragma once

#include <string>
#include <vector>

#include "platform/ime/imm.h"

namespace platform::ime::detail {

// A composition update from the host: the UTF-8 text being composed and the cursor in
// characters. An empty text ends an open composition.
std::vector<ImeMessage> OnCompositionText(const std::string& utf8, int cursorChars);

// A committed text from the host. Empty when no composition is open: the text is then
// plain typing, which the window layer delivers as character messages.
std::vector<ImeMessage> OnCommittedText(const std::string& utf8, bool& handled);

// Asks the host's input method to drop its composition (defined by the host adapter).
void ClearHostComposition();

} // namespace platform::ime::detail
