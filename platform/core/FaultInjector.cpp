/*
 * Makes chosen file operations fail, or runs an action at a chosen call, by rules kept in a list.
 * failOn and onCall add rules, and check, called with an operation and a path, counts the matching
 * ones down and returns the error to report, if there is one. The list is guarded by mutex_, while
 * armed_ says whether it holds rules.
 */
#include "FaultInjector.h"

#include "ProgramPath.h"

#include <algorithm>

namespace core {

namespace {
QString keyOf(const QString& path)
{
    if (path == u"*") return path;
    // Rules and calls go through the same normalising, so two spellings of a path can meet; a path
    // it can't handle is compared as given.
    return normalizePath(path).value_or(path);
}

// "*" matches every path, "X:\*" every path of the drive X:.
bool matches(const QString& rule, const QString& key)
{
    if (rule == u"*" || rule == key)
        return true;
    return rule.size() == 4 && rule.endsWith(u":\\*") && key.startsWith(rule.left(2));
}
}  // namespace

void FaultInjector::failOn(FsOp op, const QString& path, FsError code, int times, int sysErrno)
{
    // A negative count is let through and means the rule lasts until clear.
    if (times == 0) return;
    std::lock_guard lock(mutex_);
    rules_.push_back({op, keyOf(path), code, times, sysErrno, {}});
    armed_ = true;
}

void FaultInjector::onCall(FsOp op, const QString& path, std::function<void()> action, int nth)
{
    // The action runs once, at the nth matching call, and its rule is then gone.
    if (nth < 1 || !action) return;
    std::lock_guard lock(mutex_);
    rules_.push_back({op, keyOf(path), FsError::None, nth, 0, std::move(action)});
    armed_ = true;
}

void FaultInjector::clear()
{
    std::lock_guard lock(mutex_);
    rules_.clear();
    armed_ = false;
}

std::optional<FsError> FaultInjector::check(FsOp op, const QString& path, int* sysErrno)
{
    // Without rules a call costs one atomic read and takes no lock.
    if (!armed_.load(std::memory_order_relaxed))
        return std::nullopt;
    std::vector<std::function<void()>> due;
    std::optional<FsError> failure;
    {
        std::lock_guard lock(mutex_);
        const QString key = keyOf(path);
        for (auto it = rules_.begin(); it != rules_.end();) {
            if (it->op != op || !matches(it->path, key)) {
                ++it;
                continue;
            }
            if (it->action) {
                if (--it->times == 0) {
                    due.push_back(std::move(it->action));
                    it = rules_.erase(it);
                } else {
                    ++it;
                }
                continue;
            }
            // The earliest matching failure wins, and later ones keep their counts for later
            // calls. The loop still goes on, because action rules further down must count this
            // call too.
            if (failure) {
                ++it;
                continue;
            }
            failure = it->code;
            if (sysErrno) *sysErrno = it->sysErrno;
            // With times 2, two calls fail and the third passes.
            if (it->times > 0 && --it->times == 0)
                it = rules_.erase(it);
            else
                ++it;
        }
        armed_ = !rules_.empty();
    }
    // Outside the lock: an action may use the file service itself.
    for (auto& action : due)
        action();
    return failure;
}

FaultInjector& faults()
{
    static FaultInjector injector;
    return injector;
}

}  // namespace core
