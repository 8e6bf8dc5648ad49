/*
 * Keeps one process-wide flag, off at start, behind two functions.
 */
#include "ui/framework/drop_pass_through.h"

namespace {

bool g_dropPassThrough = false;

} // namespace

bool IsDropPassThrough() { return g_dropPassThrough; }

void SetDropPassThrough(bool on) { g_dropPassThrough = on; }
