/*
 * Holds the shared progress table, whose pairs start at zero.
 */
#include "modes/connection_progress.h"

SConnectionProgress g_connectionProgress[kConnectionProgressEntries];
