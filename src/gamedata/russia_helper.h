// The one-script rule for new character names of the Russian service: a name is written
// in Latin letters or in Cyrillic letters of code page 1251, never in both. Digits go
// with either script.
#pragma once

#include <string_view>

class CRussiaHelper {
public:
    virtual ~CRussiaHelper() = default;

    // The mixture of the text's bytes: 1 when it holds an ASCII letter, plus 2 when it
    // holds a Cyrillic letter, plus 3 when it holds any other byte that is not a digit.
    static int ClassifyScript(std::string_view text);
    // True for Latin letters only or Cyrillic letters only, digits allowed in both.
    static bool IsSingleScript(std::string_view name);
};
