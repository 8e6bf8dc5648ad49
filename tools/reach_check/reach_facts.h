// What the translation units tell about the functions of the program: every function defined
// in src/ (with what the check needs to know of it), every function that code in src/ names,
// the methods each method overrides, and the classes that library code may construct or
// compare (template arguments, classes passed to library templates).
#pragma once

#include <map>
#include <set>
#include <string>

namespace reach_check {

struct Definition {
    std::string name;      // Class::Method, qualified, without parameters
    std::string signature; // the parameter types and qualifiers, "(int) const"
    std::string where;     // path:line relative to the source root
    std::string owner;     // the class key of a method or of an operator's first class parameter
    bool constructor = false;
    bool special = false;       // a copy or move constructor or assignment
    bool operator_ = false;     // an overloaded operator or a conversion
    bool customisation = false; // a method of a class that specialises a library template
    bool main = false;
};

struct Facts {
    std::map<std::string, Definition> definitions;          // function key -> its definition in src/
    std::set<std::string> used;                             // function keys named by src/ outside their own body
    std::map<std::string, std::set<std::string>> overrides; // method key -> the methods it overrides
    std::set<std::string> externalOverrides;                // methods overriding a virtual declared outside src/
    std::set<std::string> libraryClasses;                   // class keys that library templates get to handle
    // class key -> its base classes, for a class whose default constructor the compiler writes
    // (implicit or defaulted): making the class constructs the bases.
    std::map<std::string, std::set<std::string>> implicitBases;

    void Merge(Facts&& other);
};

} // namespace reach_check
