// The player-name dictionary singleton: names of players that need not be in sight.
// Its tables come with the actors that ask it.
#pragma once

#include <map>
#include <string>

class CPlayerNameDictionary {
public:
    CPlayerNameDictionary();
    virtual ~CPlayerNameDictionary();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CPlayerNameDictionary* GetInstance();

    bool IsOk() const { return m_isValid; }

    // Holds the name of a character id.
    void Insert(int id, const std::string& name);
    // The held name; the text of message 581 while the dictionary has none. (The server
    // requests for missing and old names come with the packets that answer them.)
    std::string GetName(int id) const;

private:
    bool m_isValid = false;
    std::map<int, std::string> m_names;
};

// The name of a character id from the one dictionary; empty while there is no dictionary.
std::string GetPlayerName(int id);
