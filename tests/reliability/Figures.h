#pragma once
// The suite's figures: what was tried, how often, and how often it held. Every part adds its
// rows; the table is printed once, when the program ends, as the README shows it.

#include <string>

namespace scholing {

// A row of the same text as one added before adds to that row.
void AddFigure(const std::string& what, long tried, long held);

// A count from the environment variable name, else fallback: the suite's counts can be
// turned down for a quick run and up for a long one.
long CountFromEnvironment(const char* name, long fallback);

}  // namespace scholing
