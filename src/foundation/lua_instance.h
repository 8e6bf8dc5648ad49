// A self-contained owner of a Lua 5.1 state that runs scripts, calls global functions
// and copies whole Lua tables, nested tables included, into table images: plain
// containers that can be searched and walked after the state is gone.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct lua_State;
using LuaCFunction = int (*)(lua_State*);

// The key of a table entry: a number key cut toward zero, or a text key.
struct LuaKey {
    std::int64_t number = 0;
    std::string text;

    LuaKey() = default;
    explicit LuaKey(std::int64_t n) : number(n) {}
    explicit LuaKey(std::string t) : text(std::move(t)) {}

    bool IsValid() const { return number > 0 || !text.empty(); }
    bool operator<(const LuaKey& other) const {
        return number != other.number ? number < other.number : text < other.text;
    }
    bool operator==(const LuaKey& other) const { return number == other.number && text == other.text; }
};

// The value of a table entry. A boolean is kept in the low byte of the number.
struct LuaValue {
    enum Type { kNone = 0, kBoolean = 1, kNumber = 3, kString = 4, kTable = 5 };

    std::int64_t number = 0;
    std::string text;
    int type = kNone;
    int index = 0; // for a table: the map that holds its entries

    bool Flag() const { return (number & 0xFF) != 0; }
    bool IsValid() const { return type == kBoolean || type == kNumber || type == kString || type == kTable; }
};

using LuaTableMap = std::map<LuaKey, LuaValue>;
using LuaTableImage = std::vector<LuaTableMap>;

class CLuaInstance {
public:
    // Nested tables deeper than this are left out of an image.
    static constexpr int kMaxImageDepth = 200;

    CLuaInstance();
    virtual ~CLuaInstance();
    CLuaInstance(const CLuaInstance&) = delete;
    CLuaInstance& operator=(const CLuaInstance&) = delete;

    void Open();
    void Close();
    lua_State* GetState() const { return m_state; }

    void RegisterMessageBox();
    void RegisterFunction(const char* name, LuaCFunction function);
    void SetGlobalBool(const char* name, bool value);
    void SetGlobalNumber(const char* name, double value);

    // A script on disk; errors show in a box captioned with the path.
    bool RunFile(const char* path);
    // A script through the file layer (data folder, archives); errors as RunFile.
    bool RunDataFile(const char* path);
    // Calls a global function without arguments; errors in a box captioned "Lua Error".
    bool CallGlobal(const char* name);

    // table[key] of a global table; a default value when the key is invalid or the
    // global is not a table.
    LuaValue GetTableValue(const char* tableName, const LuaKey& key);
    // The image of a global table; an empty image when the global is not a table.
    LuaTableImage ReadTable(const char* tableName);

    static LuaValue FindInImage(const LuaTableImage& image, const LuaValue& parent, const LuaKey& key);
    static std::pair<LuaKey, LuaValue> NextInImage(const LuaTableImage& image, const LuaValue& parent,
                                                   const LuaKey& key);

private:
    void Create();
    bool ReportError(const char* caption);

    lua_State* m_state = nullptr;
};
