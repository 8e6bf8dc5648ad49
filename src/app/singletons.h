// The managers that live from start-up to exit, created in one fixed order and
// released in exactly the reverse order.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/win_types.h"

struct SingletonResult {
    BYTE ok;
    std::string text; // the failed step's text, or "good"
};

// One step: its text names it when it fails; `release` undoes it (null for a step
// that makes nothing).
struct SingletonStep {
    const char* name;
    bool (*create)();
    void (*release)();
};

// The program's steps, in creation order.
const SingletonStep* GetSingletonSteps(std::size_t* count);

// Runs the steps in order and stops at the first that fails.
SingletonResult CreateSingletons();
SingletonResult CreateSingletons(const SingletonStep* steps, std::size_t count);

// Releases what the last CreateSingletons made, in reverse order.
void ReleaseSingletons();
