/*
 * Forwards character stepping to CLanguage; the lexicon loader returns false, leaving LexiconReady
 * false.
 */
#include "app/language_th.h"

CLanguageTH::CLanguageTH() { LexiconReady = LoadThaiLexicon(); }

CLanguageTH::~CLanguageTH() = default;

const char* CLanguageTH::CharNext(const char* position) { return CLanguage::CharNext(position); }

bool LoadThaiLexicon() { return false; }
