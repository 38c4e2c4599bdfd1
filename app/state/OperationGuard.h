#pragma once
// While a long operation runs (a drop, a delete, emptying the trash, totals,
// search, backup, restore, a listing started by a handler), other commands,
// drops and keys are refused; only the progress window's cancel stays live.
// An operation holds a guard for as long as it runs; handlers that start
// work ask busy() first and do nothing while it is true.
#include "app/state/AppState.h"

class OperationGuard {
public:
    explicit OperationGuard(AppState& state) : state_(state) { ++state_.OperationDepth; }
    ~OperationGuard() { --state_.OperationDepth; }
    OperationGuard(const OperationGuard&) = delete;
    OperationGuard& operator=(const OperationGuard&) = delete;

    static bool busy(const AppState& state) { return state.OperationDepth > 0; }

private:
    AppState& state_;
};
