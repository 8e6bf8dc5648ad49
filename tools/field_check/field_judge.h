// Holds the gathered field facts against the lists and says the outcome.
#pragma once

#include <cstddef>

#include "field_facts.h"
#include "source_check.h"

namespace field_check {

// Finds the entries, writes the report and the open list when asked, prints every problem and
// the summary line, and answers the exit code: 0 when the lists hold every entry, 1 otherwise
// or when clang could not parse `failures` of the `files` units.
int Judge(const source_check::CheckOptions& options, const Facts& facts, std::size_t files, int failures,
          long long seconds);

} // namespace field_check
