#pragma once
// Thrown when libfshelp.so or one of its exports cannot be bound; the
// calling handler's own error handling takes it.
#include <stdexcept>
#include <string>

class FshelpUnavailable : public std::runtime_error {
public:
    explicit FshelpUnavailable(const std::string& what) : std::runtime_error(what) {}
};
