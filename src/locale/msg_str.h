// The message table: every text the client shows, by message id 0 to 3885, read from
// "msgStringTable.txt" in file order. Slots without a message hold "NO MSG".
#pragma once

constexpr int kMsgStrCount = 3886;

// Fills the table from "msgStringTable.txt" (the language folder's copy when it has one).
void LoadMsgStringTable();

// The text of a message id. With charset tags on, the current language's marker comes
// first (not for texts beginning with "/" and not for "NO MSG"). An id out of range
// (negative or above 3885) gives "NO MSG : " and the id.
const char* MsgStr(int id);

// The table's text without the marker; "NO MSG" for an id out of range.
const char* MsgStrRaw(int id);

// The index-th message read from the file, or "NO MSG".
const char* GetMsgStringLine(int index);

// Called with the id of every MsgStr and MsgStrRaw lookup (tools and tests that list the
// texts a window shows); null for none.
using MsgStrObserver = void (*)(int id);
void SetMsgStrObserver(MsgStrObserver observer);

// Back to the state before loading: every slot "NO MSG", no lines, no cached texts (tests).
void ResetMsgStringTable();
