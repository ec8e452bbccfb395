/*
 * Collects the figures in memory, adding up rows of equal text, and prints them as a Markdown
 * table when GoogleTest tears down its global environments after the last test.
 */
#include "reliability/Figures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace scholing {

namespace {

struct Figure {
    std::string what;
    long tried;
    long held;
};

std::vector<Figure>& Table()
{
    // Built on first use, so it is ready whichever source file's statics are set up first.
    static std::vector<Figure> figures;
    return figures;
}

class PrintFigures : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (Table().empty()) return;
        std::printf("\nReliability figures\n\n| What was tried | How often | What held |\n|---|---:|---:|\n");
        for (const Figure& f : Table()) std::printf("| %s | %ld | %ld of %ld |\n", f.what.c_str(), f.tried, f.held, f.tried);
        std::fflush(stdout);
    }
};

// GoogleTest takes ownership of the environment and deletes it.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new PrintFigures);

}  // namespace

void AddFigure(const std::string& what, long tried, long held)
{
    for (Figure& f : Table()) {
        if (f.what == what) {
            f.tried += tried;
            f.held += held;
            return;
        }
    }
    Table().push_back({what, tried, held});
}

long CountFromEnvironment(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long count = std::strtol(text, &end, 10);
    // The whole text must be a positive number: "20" gives 20, while "20x", "0" and "-5" give the
    // fallback.
    return end && *end == '\0' && count > 0 ? count : fallback;
}

}  // namespace scholing
