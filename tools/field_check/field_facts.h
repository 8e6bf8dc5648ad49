// What one translation unit tells about the fields and globals of the program: every
// declaration of a checked field, every use classed as read, write, reset or serialise
// (with the rule that classed it), the classes with their bases and held objects, and the
// uses of non-const references (parameters and locals) that fields are bound to.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace field_check {

enum class UseKind { Read, Write, Reset, Serialise };

const char* UseKindName(UseKind kind);

struct FieldUse {
    std::string key; // Class::field or the global's name
    UseKind kind = UseKind::Read;
    std::string rule;     // which rule classed it, e.g. "assign", "const-method"
    std::string where;    // path:line, relative to the source root
    std::string function; // for a write or reset: the function it is in (its unified symbol name)
    std::string via;      // for a use through a reference: the reference's key
    std::string value;    // for a reset by an init function: the constant it sets

    auto operator<=>(const FieldUse&) const = default;
};

struct FieldDeclInfo {
    std::string owner; // the class, empty for a global
    std::string where;
};

struct ClassInfo {
    std::string where;
    std::set<std::string> bases; // every base, direct or not
    std::set<std::string> held;  // classes of its direct members (values, arrays, pointers)
};

struct Facts {
    std::map<std::string, FieldDeclInfo> fields;
    std::map<std::string, ClassInfo> classes;
    std::set<FieldUse> uses;
    std::set<std::string> calledFunctions;                  // every function src/ names (calls, addresses)
    std::map<std::string, std::set<std::string>> overrides; // a method -> the methods it overrides
    // Reference parameters whose function body was parsed; their uses are keyed by them too.
    std::set<std::string> references;

    void Merge(Facts&& other);
};

} // namespace field_check
