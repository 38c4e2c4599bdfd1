#include "FaultInjector.h"

#include "ProgramPath.h"

#include <algorithm>

namespace core {

namespace {
QString keyOf(const QString& path)
{
    if (path == u"*") return path;
    return normalizePath(path).value_or(path);
}
}  // namespace

void FaultInjector::failOn(FsOp op, const QString& path, FsError code, int times, int sysErrno)
{
    if (times == 0) return;
    std::lock_guard lock(mutex_);
    rules_.push_back({op, keyOf(path), code, times, sysErrno});
    armed_ = true;
}

void FaultInjector::onCheck(FsOp op, const QString& path, std::function<void()> action, int times)
{
    if (times == 0 || !action) return;
    std::lock_guard lock(mutex_);
    actions_.push_back({op, keyOf(path), std::move(action), times});
    armed_ = true;
}

void FaultInjector::clear()
{
    std::lock_guard lock(mutex_);
    rules_.clear();
    actions_.clear();
    armed_ = false;
}

std::function<void()> FaultInjector::dueAction(FsOp op, const QString& key)
{
    std::lock_guard lock(mutex_);
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        if (it->op != op || (it->path != u"*" && it->path != key)) continue;
        std::function<void()> run = it->run;
        if (it->times > 0 && --it->times == 0) {
            actions_.erase(it);
            armed_ = !rules_.empty() || !actions_.empty();
        }
        return run;
    }
    return {};
}

std::optional<FsError> FaultInjector::check(FsOp op, const QString& path, int* sysErrno)
{
    if (!armed_.load(std::memory_order_relaxed))
        return std::nullopt;
    const QString key = keyOf(path);
    // Outside the lock: the action may call the file service.
    if (const std::function<void()> action = dueAction(op, key))
        action();
    std::lock_guard lock(mutex_);
    for (auto it = rules_.begin(); it != rules_.end(); ++it) {
        if (it->op != op || (it->path != u"*" && it->path != key)) continue;
        const FsError code = it->code;
        if (sysErrno) *sysErrno = it->sysErrno;
        if (it->times > 0 && --it->times == 0) {
            rules_.erase(it);
            armed_ = !rules_.empty() || !actions_.empty();
        }
        return code;
    }
    return std::nullopt;
}

FaultInjector& faults()
{
    static FaultInjector injector;
    return injector;
}

}  // namespace core
