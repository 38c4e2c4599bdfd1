#pragma once
// A run-time error of the interface runtime (a duplicate key, an element of a
// control array that does not exist, a modal show of a shown window). The
// windows handle these where their designs say a failure is passed over.
#include <stdexcept>
#include <string>

namespace ui {

class UiError : public std::runtime_error {
public:
    UiError(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
    // The Windows run-time error number (35602 duplicate key, 340 no such element...).
    int number() const { return number_; }

private:
    int number_;
};

}  // namespace ui
