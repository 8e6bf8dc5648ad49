// Thai input: the base behaviour, plus the Thai word-break lexicon loaded at construction.
#pragma once

#include "locale/language.h"

class CLanguageTH : public CLanguage {
public:
    CLanguageTH();
    ~CLanguageTH() override;

    const char* CharNext(const char* position) override;

    bool LexiconReady = false;
};

// Loads the Thai word-break lexicon "..\ftwrk.lex" into the global word breaker; true
// when the lexicon object exists (also when the file is missing).
bool LoadThaiLexicon();
