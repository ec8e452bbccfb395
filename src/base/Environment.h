#pragma once
// The environment variables the library reads, as the entry point found them. The entry point
// reads them once, when the library starts and when a call starts, and hands them to what needs
// them; nothing below it reads the environment itself.

#include <map>
#include <string>

namespace scholing {

class Environment {
public:
    Environment() = default;
    using Values = std::map<std::string, std::string>;
    explicit Environment(Values values) : values_(std::move(values)) {}

    // The variable's value; null when it is not set.
    const std::string* Find(const std::string& name) const
    {
        const auto found = values_.find(name);
        return found == values_.end() ? nullptr : &found->second;
    }
    // The value of a variable that is set and not empty; empty otherwise.
    std::string Value(const std::string& name) const
    {
        const std::string* value = Find(name);
        return value ? *value : std::string();
    }

private:
    Values values_;
};

}  // namespace scholing
