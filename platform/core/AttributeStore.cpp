/*
 * Keeps attribute bits per file system entry, as decimal text in an extended attribute or, where
 * that is refused, as a row in a table guarded by a mutex. store tries the attribute first and
 * turns to the table only on a refusal; load looks in the same order. Table rows last no longer
 * than the process.
 */
#include "AttributeStore.h"

#include "FileServiceDetail.h"

#include <cerrno>
#include <charconv>
#include <sys/xattr.h>

namespace core {

namespace {
constexpr const char* XattrName = "user.tavo.attrib";

// Only these two mean that the entry cannot carry the attribute; Linux gives EPERM for a user
// attribute on a symbolic link. Any other error is a real failure and never leads to the table.
bool refusesXattr(int e) { return e == ENOTSUP || e == EPERM; }

std::optional<uint32_t> parseStored(const char* text, size_t length)
{
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text, text + length, value);
    // The whole value must be one number: "6" is taken, "6x" stops short of the end, and a number
    // beyond 32 bits sets ec.
    if (ec != std::errc() || end != text + length || length == 0)
        return std::nullopt;  // someone else's bytes: ignore them
    return value & detail::StorableAttributes;
}
}  // namespace

AttributeStore& AttributeStore::instance()
{
    static AttributeStore store;
    return store;
}

std::optional<uint32_t> AttributeStore::load(const std::string& native, const struct stat& lst)
{
    if (!S_ISLNK(lst.st_mode) && !noXattrs_) {
        // Ten digits hold any 32-bit value. A longer attribute fails with ERANGE and leads to the
        // table lookup below.
        char buf[32];
        const ssize_t n = ::lgetxattr(native.c_str(), XattrName, buf, sizeof buf);
        if (n >= 0)
            return parseStored(buf, static_cast<size_t>(n));
    }
    std::lock_guard lock(mutex_);
    if (table_.empty())
        return std::nullopt;
    const auto it = table_.find({lst.st_dev, lst.st_ino});
    if (it == table_.end())
        return std::nullopt;
    return it->second;
}

std::optional<uint32_t> AttributeStore::loadFromDrive(const std::string& native, Reach reach)
{
    if (noXattrs_)
        return std::nullopt;
    const auto get = reach == Reach::DescriptorLink ? ::getxattr : ::lgetxattr;
    char buf[32];
    const ssize_t n = get(native.c_str(), XattrName, buf, sizeof buf);
    if (n < 0)
        return std::nullopt;
    return parseStored(buf, static_cast<size_t>(n));
}

bool AttributeStore::store(const std::string& native, const struct stat& lst, std::optional<uint32_t> bits,
                           int* sysErrno, Reach reach, Fallback fallback)
{
    const Key key{lst.st_dev, lst.st_ino};
    const bool follow = reach == Reach::DescriptorLink;
    const auto set = follow ? ::setxattr : ::lsetxattr;
    const auto remove = follow ? ::removexattr : ::lremovexattr;
    bool useTable = noXattrs_;
    if (!useTable) {
        if (bits) {
            const std::string text = std::to_string(*bits & detail::StorableAttributes);
            if (set(native.c_str(), XattrName, text.data(), text.size(), 0) != 0) {
                if (!refusesXattr(errno)) {
                    if (sysErrno)
                        *sysErrno = errno;
                    return false;
                }
                useTable = true;
            }
        } else if (remove(native.c_str(), XattrName) != 0 && errno != ENODATA && !refusesXattr(errno)) {
            if (sysErrno)
                *sysErrno = errno;
            return false;
        }
    }
    if (fallback == Fallback::None) {
        // Nothing to store is held by any drive; flags are held only by one
        // that takes them.
        if (useTable && bits) {
            if (sysErrno)
                *sysErrno = EOPNOTSUPP;
            return false;
        }
        return true;
    }
    std::lock_guard lock(mutex_);
    // An attribute written or removed also drops any older table row, so stale flags cannot come
    // back through load.
    if (useTable && bits)
        table_[key] = *bits & detail::StorableAttributes;
    else
        table_.erase(key);
    holdsRows_ = !table_.empty();
    return true;
}

void AttributeStore::forget(const struct stat& lst)
{
    std::lock_guard lock(mutex_);
    table_.erase({lst.st_dev, lst.st_ino});
    holdsRows_ = !table_.empty();
}

}  // namespace core
