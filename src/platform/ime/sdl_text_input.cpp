/*
 * Translates SDL's text events into calls on the input context and hands back the resulting window
 * messages. Editing events update the composition and text input commits it. In the other
 * direction, ClearHostComposition lets a cancel reach SDL.
 */
#include "platform/ime/sdl_text_input.h"

#include <cstring>
#include <string>

#include "platform/ime/ime_state.h"

namespace platform::ime {
namespace {

std::string BoundedText(const char* text, std::size_t capacity) {
    // The length is bounded by the array, so a field filled to its last byte needs no terminator.
    return text == nullptr ? std::string() : std::string(text, strnlen(text, capacity));
}

ImeEventResult Editing(const std::string& utf8, int start) {
    ImeEventResult result;
    result.messages = detail::OnCompositionText(utf8, start);
    // Editing events count as handled even without messages, since they are not typed text.
    result.handled = true;
    return result;
}

} // namespace

ImeEventResult OnSdlTextEditing(const SDL_TextEditingEvent& event) {
    return Editing(BoundedText(event.text, sizeof(event.text)), event.start);
}

ImeEventResult OnSdlTextEditingExt(const SDL_TextEditingExtEvent& event) {
    return Editing(event.text == nullptr ? std::string() : std::string(event.text), event.start);
}

ImeEventResult OnSdlTextInput(const SDL_TextInputEvent& event) {
    ImeEventResult result;
    result.messages = detail::OnCommittedText(BoundedText(event.text, sizeof(event.text)), result.handled);
    return result;
}

ImeEventResult OnSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_TEXTEDITING: return OnSdlTextEditing(event.edit);
    case SDL_TEXTEDITING_EXT: return OnSdlTextEditingExt(event.editExt);
    case SDL_TEXTINPUT: return OnSdlTextInput(event.text);
    default: return ImeEventResult();
    }
}

namespace detail {

void ClearHostComposition() {
    // A cancel can arrive while SDL's video subsystem is not running, and then there is no
    // composition to clear.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ClearComposition();
    }
}

} // namespace detail
} // namespace platform::ime
