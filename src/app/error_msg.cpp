#include "app/error_msg.h"

#include <cstdio>

int ErrorMsg(const char* text, UINT type) { return MessageBoxA(nullptr, text, "Error", type); }

int ErrorMsgNumber(int number) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d\n", number);
    return ErrorMsg(text, MB_OK);
}
