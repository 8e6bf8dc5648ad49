// Feeds the input context from SDL's text events. The window layer passes every
// SDL_TEXTEDITING, SDL_TEXTEDITING_EXT and SDL_TEXTINPUT event here and sends the
// returned messages to the window procedure in order, each before the next event is
// translated. A text-input event that comes back unhandled is plain typing (no
// composition was open): the window layer sends its bytes as character messages.
// For compositions longer than 31 bytes, set SDL_HINT_IME_SUPPORT_EXTENDED_TEXT to "1"
// before creating the window.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/ime/imm.h"

namespace platform::ime {

struct ImeEventResult {
    std::vector<ImeMessage> messages;
    bool handled = false;
};

ImeEventResult OnSdlTextEditing(const SDL_TextEditingEvent& event);
ImeEventResult OnSdlTextEditingExt(const SDL_TextEditingExtEvent& event);
ImeEventResult OnSdlTextInput(const SDL_TextInputEvent& event);

// Any of the three event kinds; other events come back unhandled.
ImeEventResult OnSdlEvent(const SDL_Event& event);

} // namespace platform::ime
