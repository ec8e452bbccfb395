#pragma once
// What leaving the window without storing would lose, and the question that says so: the line
// being typed or changed, the answers being changed, and the host's totals brought up to date.
// Lines stored before stay stored.

#include <optional>
#include <string>

namespace scholing {

class Table;

struct UnstoredLine {
    bool isNew;
    std::string category;
    std::string description;
    std::string amount;  // as the grid shows it
};

struct UnstoredWork {
    std::optional<UnstoredLine> line;
    bool answers = false;
};

UnstoredWork FindUnstoredWork(const Table& lines, const Table& answers);

std::string LeaveWithoutStoringQuestion(const UnstoredWork& work);

}  // namespace scholing
