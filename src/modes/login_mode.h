// The login mode: the frame loop that drives the login, server-selection and
// character windows.
#pragma once

#include "app/mode.h"

class CLoginMode : public CMode {
public:
    CLoginMode();
    ~CLoginMode() override;

    int Run() override;
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;
};
