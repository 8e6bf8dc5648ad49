// The tips of the tip-of-the-day window, and the guild tips kept the same way. A tip
// file holds lines; '#' ends a tip. Each store reads its file once, on first use, and
// keeps what it read (nothing, when the file is missing) for the rest of the run.
#pragma once

#include <string>
#include <vector>

using TipLines = std::vector<std::string>;

// Splits a tip file's bytes: a line feed or a '#' ends a line, a '#' also ends a tip;
// lines after the last '#' are no tip. Carriage returns stay in their line.
std::vector<TipLines> SplitTips(const std::string& bytes);

class CTipOfTheDay {
public:
    // Reads the tip file of the service type; false when it cannot be read. Marks the
    // store loaded first, so a failed load is not tried again.
    bool Load();
    // The tip at the index, or the first tip for an index outside the list; an empty
    // tip when there are none. Loads on first use.
    TipLines GetTip(int index);
    int GetCount();

    bool IsLoaded() const { return m_loaded; }
    // Unloaded and empty again (tests).
    void Reset();

private:
    bool m_loaded = false;
    std::vector<TipLines> m_tips;
};

class CGuildTipStore {
public:
    // Reads "GuildTip.txt"; false when it cannot be read.
    bool LoadGuildTips();
    // Copies every tip, loading on first use.
    void GetTips(std::vector<TipLines>& tips);

    bool IsLoaded() const { return m_loaded; }
    void Reset();

private:
    bool m_loaded = false;
    std::vector<TipLines> m_tips;
};

extern CTipOfTheDay g_tipOfTheDay;
extern CGuildTipStore g_guildTipStore;
