// The player-name dictionary singleton: names of players that need not be in sight.
// Its tables come with the actors that ask it.
#pragma once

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

private:
    bool m_isValid = false;
};
