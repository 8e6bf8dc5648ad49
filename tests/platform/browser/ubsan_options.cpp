// What the undefined-behaviour checker of a sanitizer build leaves out in this program: the
// reports listed in ubsan.supp, which come from the browser engine's libraries.
extern "C" const char* __ubsan_default_options() { return "suppressions=" TESSARAN_UBSAN_SUPPRESSIONS; }
