// Writes the binary form of the entry-queue table ("Data\Table\EntryQueue.bex"): a u32
// entry count, then each entry's fields back to back in 1,845 bytes, little-endian, texts
// zero-padded in 260-byte fields.
#pragma once

#include <string>
#include <vector>

#include "ui/windows/social/entry_queue_mgr.h"

std::string WriteEntryQueueBinary(const std::vector<SEntryQueueRecord>& records);
