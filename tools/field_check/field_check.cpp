// field_check: one fact, one field.
//
// Parses every translation unit of src/ (from the build's compile_commands.json) with clang
// and lists, for the data members of the game state and the objects it holds, the world, the
// modes and the mode manager, the window manager, the stores of src/state and src/gamedata,
// the 3D device, and for every `g_` global:
//   read-only   read, but never written outside construction and reset;
//   write-only  written, but never read;
//   unused      neither read nor written outside construction and reset.
// Only uses inside src/ count. Each use is classed by a rule named in the report:
//   write  assign, compound-assign, increment, reference-arg, pointer-arg, moved-from,
//          reference-bound, pointer-bound, pointer-stored (a table row holding &field),
//          reference-member (bound to a reference member), exchange (std::exchange),
//          non-const-method (a call on a class-type field without a const twin)
//   reset  a write inside a function named *Reset*/*Clear*; a write inside a constructor or
//          destructor to the object's own members (`this`); a write of a constant (a literal,
//          an enumerator, nullptr, sizeof, `{}`, `T()`, a constant expression, a call whose
//          arguments are all constants) inside a function named *Init* to its own object, or
//          for a free function to a global (init-constant); constructor-initialiser,
//          default-initialiser, definition, memset, whole-object-assign.
//          A write of a computed value in an init function, and a constructor or destructor
//          writing a global or another object's member, are writes. Init functions that set
//          one field to different constants choose its value: those are writes (init-choice).
//   read   value, const-method, accessor, const-reference-arg, operand, condition, ...
//   both   member-pointer (&Class::field), reference-returned, pointer-returned,
//          range-for-reference, swap (`swap(field, x)`, `field.swap(x)`, `x.swap(field)`),
//          exchange whose answer is used, non-const-method-value (a non-const call whose
//          answer is used; one that answers a reference takes the class of what is done with it)
//   serialise  any use inside a function named *Snapshot*/*Serialize*: counted as neither.
//   uncalled   a write inside a function that nothing in src/ names, directly or through a
//              method it overrides (a setter no one uses): counted as neither. Constructors
//              and destructors count as called.
// An accessor (a non-const member function with a const twin, such as operator[] or front)
// takes the class of what is done with the element it returns. A field passed to a non-const
// reference parameter of a function whose body is parsed (in any file, templates by their
// pattern, not through a virtual call), or bound to a local non-const reference, takes the
// uses the body makes of that parameter or reference (followed through further references;
// none when the body leaves it alone); where no body is parsed it is a write.
// Members and globals of a std lock type (mutex and its kin) hold no value and are not checked.
// A read-only field or global with a value given at its definition, whose other writes are all
// uncalled and whose only resets are that definition or in uncalled functions, is a test seam:
// the report lists it in a section of its own and neither list may name it.
//
// The entries are held against two lists beside this file: allow.txt (`Class::field  reason`,
// explained entries) and open.txt (`Class::field  kind`, entries still to resolve). The check
// fails on an entry in neither list and on a line in either list that no longer applies.
//
//   field_check [--root DIR] [--build DIR] [-j N] [--report FILE] [--allow FILE] [--open FILE]
//               [--write-open]
//
// --root is the source tree (default: the current folder), --build holds compile_commands.json
// (default: ROOT/build), --report writes every entry with its rule counts, --write-open rewrites
// the open list from the current unexplained entries.
#include <chrono>
#include <string>
#include <vector>

#include "field_judge.h"
#include "source_check.h"
#include "use_collector.h"

int main(int argc, char** argv) {
    source_check::CheckOptions options;
    if (!source_check::ParseCheckOptions("field_check", argc, argv, options)) {
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    source_check::ProgramUnits units;
    if (!source_check::LoadProgramUnits("field_check", options, units)) {
        return 2;
    }
    int failures = 0;
    const auto collect = [&](const std::string& file, field_check::Facts& facts) {
        return field_check::CollectUnit(*units.database, file, options.root, facts);
    };
    const field_check::Facts facts =
        source_check::CollectAll<field_check::Facts>(units.files, options.jobs, collect, failures);
    return field_check::Judge(options, facts, units.files.size(), failures, source_check::SecondsSince(start));
}
