// reach_check: no function that nothing calls.
//
// Parses every translation unit of src/ (from the build's compile_commands.json) with clang
// and lists the functions and methods defined in src/ that code in src/ does not reach. Only
// definitions and uses inside src/ count (a function only the tests call is an entry). A
// function is reached when src/:
//   names it: a call (direct, member, operator, constructor, new and delete), its address
//     (`&f`, `&Class::f`, a function passed by name), or any other reference to it;
//   calls a virtual it overrides, directly or not (a call to Base::f reaches every override),
//     or it overrides a virtual declared outside src/ (the library calls it);
//   hands its class to library templates (a template argument, an argument of a library
//     function or constructor): then its constructors, operators and conversions count as
//     reached, since the library makes, copies, compares and calls such objects;
//   specialises a library template with it (std::hash<T>::operator()).
// A lambda's body counts as its enclosing function; a use inside the function's own body
// (recursion) does not count. `main` is reached. A template is judged by the uses of all its
// instantiations and specialisations. Left out as entries: destructors, implicit, defaulted and
// deleted members, and const accessors whose body only returns a member (its value, its address,
// or its pointer, text or count through a standard view: `m_x.get()`, `m_x.size()`).
//
// The entries are held against two lists beside this file: allow.txt (`Name  kind: reason`,
// where kind is no-caller, stand-in or seam; seams are counted and reported apart) and open.txt
// (`Name`, entries still to resolve). Names are `Class::Method`, with the parameter types where
// overloads share a name. The check fails on an entry in neither list and on a line in either
// list that no longer applies or gives no reason of a known kind.
//
//   reach_check [--root DIR] [--build DIR] [-j N] [--report FILE] [--allow FILE] [--open FILE]
//               [--write-open]
//
// --root is the source tree (default: the current folder), --build holds compile_commands.json
// (default: ROOT/build), --report writes every entry with its definition and reason,
// --write-open rewrites the open list from the current unexplained entries.
#include <chrono>
#include <string>
#include <vector>

#include "reach_collector.h"
#include "reach_judge.h"
#include "source_check.h"

int main(int argc, char** argv) {
    source_check::CheckOptions options;
    if (!source_check::ParseCheckOptions("reach_check", argc, argv, options)) {
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    source_check::ProgramUnits units;
    if (!source_check::LoadProgramUnits("reach_check", options, units)) {
        return 2;
    }
    int failures = 0;
    const auto collect = [&](const std::string& file, reach_check::Facts& facts) {
        return reach_check::CollectUnit(*units.database, file, options.root, facts);
    };
    const reach_check::Facts facts =
        source_check::CollectAll<reach_check::Facts>(units.files, options.jobs, collect, failures);
    return reach_check::Judge(options, facts, units.files.size(), failures, source_check::SecondsSince(start));
}
