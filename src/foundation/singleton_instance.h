// Creation and deletion of a manager held in one global pointer. Creation fails when
// an instance exists already, when memory runs out, or when the new object reports
// that its construction did not complete (IsOk() false); the pointer then stays as
// it was and nothing is kept.
#pragma once

#include <new>

template <class T> bool CreateSingletonInstance(T*& instance) {
    if (instance != nullptr) {
        return false;
    }
    T* made = new (std::nothrow) T();
    if (made == nullptr) {
        return false;
    }
    if (!made->IsOk()) {
        delete made;
        return false;
    }
    instance = made;
    return true;
}

template <class T> void DestroySingletonInstance(T*& instance) {
    delete instance;
    instance = nullptr;
}
