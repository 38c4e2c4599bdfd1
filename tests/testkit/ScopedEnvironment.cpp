/*
 * Saves a variable's earlier state before changing it, so that restore() can set the old value
 * again or unset what did not exist.
 */
#include "tests/testkit/ScopedEnvironment.h"

#include <cstdlib>

namespace testkit {

void ScopedEnvironment::set(const char* name, const std::string& value)
{
    remember(name);
    ::setenv(name, value.c_str(), 1);
}

void ScopedEnvironment::unset(const char* name)
{
    remember(name);
    ::unsetenv(name);
}

void ScopedEnvironment::restore()
{
    for (const auto& [name, old] : saved_) {
        if (old)
            ::setenv(name.c_str(), old->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    saved_.clear();
}

void ScopedEnvironment::remember(const char* name)
{
    // Only the first change is remembered: after A becomes B and then C, restore() must bring back
    // A, not B.
    for (const auto& saved : saved_)
        if (saved.first == name)
            return;
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
}

}  // namespace testkit
