// The login mode: the frame loop that drives the login, server-selection and
// character windows.
#pragma once

#include "app/mode.h"

// Requests the login-side windows send the login mode (a, b as noted).
enum {
    LM_REQUEST = 0, // a = 10004: back to character selection
    LM_QUIT = 2,    // ends the program's main loop
    LM_START_LOGIN = 10000,
    LM_CHOOSE_SERVER = 10003, // a = row
    LM_MAKE_CHAR = 10005,     // sends the make-character request of the global character record
    LM_BACK = 10006,
    LM_SET_PASSWORD = 10007,           // a = text, copied
    LM_SET_ACCOUNT = 10008,            // a = text, copied
    LM_SET_CHAR_NAME = 10015,          // a = text, copied
    LM_GET_MAKECHAR_PARAMS = 10016,    // a = int32[8] the mode fills: six stats, hair colour, hair style
    LM_SET_MAKECHAR_PARAMS = 10017,    // a = int32[8] in the same order, copied
    LM_CANCEL_LOGIN = 10018,           // b = 190 quits instead
    LM_CHOOSE_ACCOUNT_SERVER = 10019,  // a = row
    LM_CHOOSE_ACCOUNT_SERVER2 = 10022, // a = row
    LM_LEAVE_REPLAY = 10025,
    LM_REPLAY = 10026,
    LM_PLAY_REPLAY = 10027,
    LM_CHOOSE_ZONE = 10028, // a = row
};

// LM_REQUEST's value that returns to character selection.
constexpr int kLoginRequestCharSelect = 10004;

// Login sub-states the windows test.
enum {
    LS_LOGIN_INPUT = 3,
    LS_ZONE_LIST = 30,
};

class CLoginMode : public CMode {
public:
    CLoginMode();
    ~CLoginMode() override;

    int Run() override;
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;
};
