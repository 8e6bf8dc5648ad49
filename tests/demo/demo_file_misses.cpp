/*
 * Gathers, in two sets behind one mutex, the paths and message ids that a run reports through two
 * callbacks, and hands them out as sorted lists without duplicates. StartRecordingMisses empties
 * the sets before it installs the callbacks, so nothing of an earlier run mixes in.
 * StopRecordingMisses takes the callbacks away but leaves the sets, so both lists can still be
 * read after the run.
 */
#include "demo_file_misses.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <cstring>
#include <set>

#include "foundation/file.h"
#include "locale/msg_str.h"

namespace demotest {
namespace {

std::mutex g_missMutex;
std::set<std::string> g_misses;
std::set<int> g_missingTexts;

void RecordMiss(const char* path) {
    std::lock_guard lock(g_missMutex);
    g_misses.insert(path);
}

// A message asked for whose line in the loaded table is empty or absent.
void RecordText(int id) {
    const char* text = GetMsgStringLine(id);
    // Any text that begins with the six characters "NO MSG" counts as absent, whatever follows
    // them.
    if (text[0] != '\0' && std::strncmp(text, "NO MSG", 6) != 0) {
        return;
    }
    std::lock_guard lock(g_missMutex);
    g_missingTexts.insert(id);
}

bool MayBeMissing(const std::string& path) {
    // Compared before the lower-casing below, so upper and lower case matter here, unlike in the
    // extensions.
    if (path.rfind("SaveData\\", 0) == 0) {
        return true;
    }
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The demo carries every sound its world plays; only music and movies may be absent.
    for (const char* extension : {".mp3", ".bik"}) {
        // The size test keeps size() - 4 from wrapping round for paths shorter than four
        // characters.
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, extension) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

void StartRecordingMisses() {
    {
        std::lock_guard lock(g_missMutex);
        g_misses.clear();
        g_missingTexts.clear();
    }
    SetFileMissRecorder(RecordMiss);
    SetMsgStrObserver(RecordText);
}

void StopRecordingMisses() {
    SetFileMissRecorder(nullptr);
    SetMsgStrObserver(nullptr);
}

std::vector<std::string> UnexpectedMisses() {
    std::lock_guard lock(g_missMutex);
    std::vector<std::string> unexpected;
    for (const std::string& path : g_misses) {
        if (!MayBeMissing(path)) {
            unexpected.push_back(path);
        }
    }
    return unexpected;
}

std::vector<int> MissingTexts() {
    std::lock_guard lock(g_missMutex);
    return {g_missingTexts.begin(), g_missingTexts.end()};
}

} // namespace demotest
