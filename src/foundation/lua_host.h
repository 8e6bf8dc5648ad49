// The main Lua state: loads data scripts through the file layer, calls global Lua
// functions by name with a type string, and reads globals and table fields.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct lua_State;

class CLuaHost {
public:
    // One entry of a call's value list: an argument, or a place for a result. Built
    // implicitly from the caller's values, so each one is checked against its letter
    // ('b' bool, 'd' int, 'l' double, 's' text). Text results are copied; an optional
    // text result stays empty when the script answered no text (nil, a table, ...).
    class Value {
    public:
        enum class Kind { Bool, Int, Double, Text, BoolPlace, IntPlace, DoublePlace, TextPlace, OptionalTextPlace };

        Value(bool v) : m_kind(Kind::Bool) { m_int = v ? 1 : 0; }
        Value(int v) : m_kind(Kind::Int) { m_int = v; }
        Value(double v) : m_kind(Kind::Double) { m_double = v; }
        Value(const char* v) : m_kind(Kind::Text) { m_text = v; }
        Value(char* v) : m_kind(Kind::Text) { m_text = v; }
        Value(const std::string& v) : m_kind(Kind::Text) { m_text = v.c_str(); }
        Value(bool* place) : m_kind(Kind::BoolPlace) { m_place = place; }
        Value(int* place) : m_kind(Kind::IntPlace) { m_place = place; }
        Value(double* place) : m_kind(Kind::DoublePlace) { m_place = place; }
        Value(std::string* place) : m_kind(Kind::TextPlace) { m_place = place; }
        Value(std::optional<std::string>* place) : m_kind(Kind::OptionalTextPlace) { m_place = place; }
        // Any other pointer is a mistake, not a bool.
        template <class T> Value(T*) = delete;

        Kind GetKind() const { return m_kind; }
        int GetInt() const { return m_int; }
        double GetDouble() const { return m_kind == Kind::Int ? m_int : m_double; }
        const char* GetText() const { return m_text; }
        void* GetPlace() const { return m_place; }

    private:
        Kind m_kind;
        union {
            int m_int;
            double m_double;
            const char* m_text;
            void* m_place;
        };
    };
    using ValueList = std::initializer_list<Value>;

    CLuaHost() = default;
    ~CLuaHost();
    CLuaHost(const CLuaHost&) = delete;
    CLuaHost& operator=(const CLuaHost&) = delete;

    void Open();
    void Close();
    bool IsOpen() const { return m_state != nullptr; }
    lua_State* GetState() const { return m_state; }

    // What a script may reach: everything, or (for files the user can write) no file,
    // process, module or debug access. A restricted script still sets globals of the state.
    enum class ScriptAccess { Full, Restricted };

    // Runs "name.lub" or else "name.lua"; data scripts live under "LuaFiles514\" unless disk-only.
    bool LoadScript(const char* name, bool inDataFolder, bool diskOnly, ScriptAccess access = ScriptAccess::Full);

    // Calls the global function `name`: "dd>ds" passes two ints and fetches an int and a text.
    template <class... A> bool CallFunction(const char* name, const char* types, A&&... values) {
        return Call(nullptr, name, types, ValueList{Value(values)...});
    }
    // The same for the function in field `name` of the global table `table`.
    template <class... A> bool CallFunctionV(const char* table, const char* name, const char* types, A&&... values) {
        return Call(table, name, types, ValueList{Value(values)...});
    }

    // Calls made once per row of a table or per id: the first failed call shows its box and
    // ends the run; every later call on this host while the run lasts fails at once, with
    // no call and no box, so the rest of the table is left as if unset. Runs may nest: the
    // failure holds until the outermost one ends. A null host makes a run that never fails.
    class CallRun {
    public:
        explicit CallRun(CLuaHost* host);
        ~CallRun();
        CallRun(const CallRun&) = delete;
        CallRun& operator=(const CallRun&) = delete;
        // True once a call of the run has failed: the loop stops calling.
        bool Failed() const { return m_host != nullptr && m_host->m_runFailed; }

    private:
        CLuaHost* m_host;
    };

    // For a function asked again and again (once a row, a frame or a key press): a call
    // that failed is not made again on this state with the same arguments, so it shows one
    // box, not one per row and frame, while other arguments are still asked; a function
    // the script lacks is not asked again for any argument. A call that a failed run
    // refused was never made and is not remembered. Opening or closing the state forgets
    // such failures.
    template <class... A> bool CallFunctionUntilFailure(const char* name, const char* types, A&&... values) {
        return CallUntilFailure(name, types, ValueList{Value(values)...});
    }

    int GetGlobalNumber(const char* name);
    std::string GetGlobalString(const char* name);

    // Whether the global of that name is a function; the stack is left as found.
    bool IsGlobalFunction(const char* name);

    // Table walking: these leave the value they looked at on the stack top.
    bool IsGlobalTable(const char* name);
    bool EnterSubTable(int keyKind, const Value& key);

    // Reads a field of the table on the stack top: code "dd" (int key, int value),
    // "sl" (text key, double value), ...; a first letter other than 'd'/'s' takes no key.
    template <class... A> bool ReadTableField(const char* code, A&&... values) {
        return ReadField(code, ValueList{Value(values)...});
    }

    // Field `key` of the global table `table`; key kind 0 is a number, 1 a text. The stack is left as found.
    int GetTableInt(const char* table, int keyKind, const Value& key);
    std::string GetTableString(const char* table, int keyKind, const Value& key);

    void ClearStack();
    lua_State* NewThread(int* reference);

    // A message box without owner, captioned `caption`.
    static void ShowError(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    bool Call(const char* table, const char* name, const char* types, ValueList values);
    bool CallNow(const char* table, const char* name, const char* types, ValueList values);
    bool ReadField(const char* code, ValueList values);
    bool CallUntilFailure(const char* name, const char* types, ValueList values);

    lua_State* m_state = nullptr;
    int m_runDepth = 0;
    bool m_runFailed = false;
    // The failed calls of CallFunctionUntilFailure: a function's name with its arguments,
    // or the name alone for a function the script lacks.
    std::set<std::string> m_givenUp;
};
