#include "modes/connection_progress.h"

SConnectionProgress g_connectionProgress[kConnectionProgressEntries];

void ResetConnectionProgress() {
    for (SConnectionProgress& entry : g_connectionProgress) {
        entry = SConnectionProgress{};
    }
}
