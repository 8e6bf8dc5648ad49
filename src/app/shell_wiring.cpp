#include "app/shell_wiring.h"

#include "app/client_info.h"
#include "app/intro_movie.h"
#include "app/language.h"
#include "app/shell_hooks.h"
#include "platform/ime/imm.h"

namespace {

CLanguage* Language() { return g_clientInfo.CurrentLanguage; }

void InstallLanguageHooks(ShellHooks& hooks) {
    hooks.processImeMessage = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) -> LRESULT {
        CLanguage* language = Language();
        return language != nullptr ? language->ProcessImeMessage(window, message, wParam, lParam, *handled) : 0;
    };
    hooks.onImeKey = [](int virtualKey) {
        if (CLanguage* language = Language()) {
            language->OnImeKey(virtualKey);
        }
    };
    hooks.imeVirtualKey = [](HWND window) { return static_cast<int>(ImmGetVirtualKey(window)); };
    hooks.compositionLength = [] { return Language() != nullptr ? Language()->GetCompositionLength() : 0; };
    hooks.candidateCount = [] { return Language() != nullptr ? Language()->CandidateCount : 0; };
    hooks.candidateSelection = [] { return Language() != nullptr ? Language()->CandidateSelection : 0; };
    hooks.candidateString = [](int index) -> const char* {
        return Language() != nullptr ? Language()->GetCandidateString(index) : nullptr;
    };
    hooks.onChar = [](WPARAM character, LPARAM keyData) {
        if (CLanguage* language = Language()) {
            language->OnChar(static_cast<int>(character), keyData);
        }
    };
    hooks.onKeyDown = [](WPARAM virtualKey, LPARAM keyData) {
        if (CLanguage* language = Language()) {
            language->OnKeyDown(static_cast<int>(virtualKey), keyData);
        }
    };
}

} // namespace

void InstallShellHooks() {
    InstallLanguageHooks(GetShellHooks());
    InstallIntroMovieHooks();
}
