#pragma once
// Environment variables set or unset for one test and put back as they
// were (set to the old value, or unset) when the object goes.
//
//   testkit::ScopedEnvironment env;            // or env("NAME", "value")
//   env.set("TAVO_HOME", folder);
//   env.unset("TAVO_WINDIR");
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const char* name, const std::string& value) { set(name, value); }
    ~ScopedEnvironment() { restore(); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const char* name, const std::string& value);
    void unset(const char* name);
    // Puts every variable back now; later changes are put back again at the end.
    void restore();

private:
    // The value a variable had before its first change here (nullopt: unset).
    void remember(const char* name);
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testkit
