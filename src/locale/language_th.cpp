/*
 * Loads the lexicon of the shared Thai word breaker when a Thai language object is constructed;
 * character stepping stays with the base class.
 */
#include "locale/language_th.h"

#include "locale/thai_word_breaker.h"

CLanguageTH::CLanguageTH() { LexiconReady = LoadThaiLexicon(); }

CLanguageTH::~CLanguageTH() = default;

const char* CLanguageTH::CharNext(const char* position) { return CLanguage::CharNext(position); }

bool LoadThaiLexicon() { return GetThaiWordBreaker().LoadLexicon(); }
