// The route guide's records: a map with its non-player characters, monsters and warp
// links, the links themselves, and one line of a search or listing result.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CNavi_Link;
class CNavi_ObjectList;

// An NPC or monster entry of a map; the base of the links.
class CNavi_Object {
public:
    using DistList = std::vector<std::pair<CNavi_Link*, int>>;
    static constexpr int kPickValueCount = 9;
    static constexpr int kDefaultType = 101;

    CNavi_Object();
    CNavi_Object(int type, int jobWord, const char* name, const char* spriteName, int x, int y, CNavi_ObjectList* map);
    CNavi_Object(const CNavi_Object&) = default;
    CNavi_Object& operator=(const CNavi_Object&) = delete;
    virtual ~CNavi_Object() = default;

    virtual int GetId() const { return id; }
    virtual int GetType() const { return type; }
    // For monster entries (300, 301) the low half of the job word; else the whole word.
    virtual int GetJobId() const;
    virtual int GetJobIdHigh() const { return static_cast<int>((static_cast<unsigned>(jobWord) >> 16) & 0xFFFF); }
    virtual const std::string& GetName() const { return name; }
    virtual const std::string& GetSpriteName() const { return spriteName; }
    virtual std::pair<int, int> GetPosition() const { return {x, y}; }
    virtual CNavi_ObjectList* GetMap() const { return map; }
    // Sets the id once: false (id kept) when it was set already.
    virtual bool SetId(int value);
    virtual DistList::iterator DistBegin() { return dist.begin(); }
    virtual DistList::iterator DistEnd() { return dist.end(); }
    virtual int DistCount() const { return static_cast<int>(dist.size()); }
    virtual void AddDist(CNavi_Link* link, int distance) { dist.emplace_back(link, distance); }

    const DistList& GetDists() const { return dist; }
    const int* GetPickValues() const { return pick; }
    void SetPickValues(const int values[kPickValueCount]);

protected:
    int id = -1;
    int type = kDefaultType;
    int jobWord = 0;
    std::string name;
    std::string spriteName;
    CNavi_ObjectList* map = nullptr;
    int x = 0;
    int y = 0;
    DistList dist;
    int pick[kPickValueCount] = {};
};

// A warp between two maps, or (type 400) a teleport scroll without a source map.
class CNavi_Link : public CNavi_Object {
public:
    static constexpr int kScrollType = 400;

    CNavi_Link(int type, int jobWord, const char* name, const char* spriteName, int x, int y, CNavi_ObjectList* map,
               CNavi_ObjectList* destMap, int destX, int destY);
    CNavi_Link(const CNavi_Link&) = default;

    int GetJobId() const override { return jobWord; }
    // A scroll starts wherever the player stands.
    CNavi_ObjectList* GetMap() const override;

    CNavi_ObjectList* GetDestMap() const { return destMap; }
    std::string GetDestMapName() const;
    std::pair<int, int> GetDestPosition() const { return {destX, destY}; }
    int GetSearchMark() const { return searchMark; }
    void SetSearchMark(int value) { searchMark = value; }
    void AddExitDist(CNavi_Link* link, int distance) { exitDist.emplace_back(link, distance); }
    const DistList& GetExitDists() const { return exitDist; }
    void ClearExitDist() { exitDist.clear(); }
    // The source map as stored (null for a scroll).
    CNavi_ObjectList* GetSourceMap() const { return map; }

    static bool IsSameLink(const CNavi_Link& a, const CNavi_Link& b);

private:
    CNavi_ObjectList* destMap = nullptr;
    int destX = 0;
    int destY = 0;
    int searchMark = 0;
    DistList exitDist;
};

// One line of a search or listing result: kind 0 a map cell, 1 a map, 2 an NPC,
// 3 a monster, 6 a link of a route; -1 empty.
struct SNaviSearchResult {
    int kind = -1;
    const void* entry = nullptr;
    int x = -1;
    int y = -1;
    std::string name;

    SNaviSearchResult() = default;
    SNaviSearchResult(int k, const void* e) : kind(k), entry(e) {}
    SNaviSearchResult(int k, const void* e, int px, int py, std::string text)
        : kind(k), entry(e), x(px), y(py), name(std::move(text)) {}

    const CNavi_ObjectList* Map() const { return static_cast<const CNavi_ObjectList*>(entry); }
    const CNavi_Object* Object() const { return static_cast<const CNavi_Object*>(entry); }
    const CNavi_Link* Link() const { return static_cast<const CNavi_Link*>(entry); }
    // The map the entry stands on: the entry itself for kinds 0 and 1.
    const CNavi_ObjectList* EntryMap() const;

    // True when a's name is greater, bytes compared unsigned.
    static bool CompareNameGreater(const SNaviSearchResult& a, const SNaviSearchResult& b);
};

using NaviResults = std::vector<SNaviSearchResult>;

// The words of a query, each matched as a case-blind substring.
class CNaviWordQuery {
public:
    explicit CNaviWordQuery(const std::vector<std::string>& words);
    bool Matches(const std::string& text) const;

private:
    std::vector<std::u16string> m_words;
};

// One map of the world with its three lists, which it owns.
class CNavi_ObjectList {
public:
    CNavi_ObjectList(int ordinal, const char* fileName, const char* displayName, int width, int height, int kind);
    ~CNavi_ObjectList();
    CNavi_ObjectList(const CNavi_ObjectList&) = delete;
    CNavi_ObjectList& operator=(const CNavi_ObjectList&) = delete;

    bool AddNpc(CNavi_Object* object);
    bool AddMonster(CNavi_Object* object);
    bool AddLink(CNavi_Link* link);
    CNavi_Object* FindNpc(int n, bool byId) const;
    CNavi_Link* FindLink(int n, bool byId) const;
    CNavi_Object* FindNpcAt(int x, int y) const;
    CNavi_Object* FindMonsterByJob(int jobId) const;
    CNavi_Object* FindMonsterByName(const std::string& text) const;
    // The first link of the list that IsSameLink finds equal to `link`.
    CNavi_Link* FindSameLink(const CNavi_Link& link) const;

    int GetOrdinal() const { return ordinal; }
    int GetKind() const { return kind; }
    const std::string& GetName() const { return fileName; }
    int GetNameLength() const { return static_cast<int>(fileName.size()); }
    const std::string& GetDisplayName() const { return displayName; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int LinkCount() const { return static_cast<int>(links.size()); }
    const std::vector<CNavi_Object*>& GetNpcs() const { return npcs; }
    const std::vector<CNavi_Object*>& GetMonsters() const { return monsters; }
    const std::vector<CNavi_Link*>& GetLinks() const { return links; }
    std::vector<CNavi_Object*> CopyMonsters() const { return monsters; }

    void SearchWords(int kind, const CNaviWordQuery& words, NaviResults& results) const;
    void CollectEntries(int kind, NaviResults& results) const;
    void CollectMonstersInRange(int low, int high, NaviResults& results) const;
    void CollectMonstersBySpriteName(const std::string& text, NaviResults& results) const;

private:
    int ordinal;
    int kind;
    std::string fileName;
    std::string displayName;
    int width;
    int height;
    std::vector<CNavi_Object*> npcs;
    std::vector<CNavi_Object*> monsters;
    std::vector<CNavi_Link*> links;
};
