#pragma once
// Where hidden, system and archive live: the extended attribute
// user.tavo.attrib (decimal text), or an in-process table keyed by device
// and inode where the file system refuses extended attributes. The name is
// never followed: a link put in the entry's place is not the entry. Internal
// to the core.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace core {

class AttributeStore {
public:
    static AttributeStore& instance();

    // What is stored for the entry (lst: its own lstat), if anything.
    std::optional<uint32_t> load(const std::string& native, const struct stat& lst);
    // How native reaches the entry: by its name, never followed, or as the
    // /proc/self/fd link of a descriptor held on it, which is followed
    // (l…xattr on that link would meet the link itself and be refused).
    enum class Reach { Name, DescriptorLink };
    // Where flags go that the file system refuses to hold: the table, or
    // nowhere (the store then fails with EOPNOTSUPP and the table is left
    // as it was, for a caller that must know the drive keeps them).
    enum class Fallback { Table, None };
    // Stores bits, or removes what is stored when bits is nullopt.
    // false with *sysErrno when the system refused.
    bool store(const std::string& native, const struct stat& lst, std::optional<uint32_t> bits, int* sysErrno,
               Reach reach = Reach::Name, Fallback fallback = Fallback::Table);
    // What the file system itself holds for the entry, never the table;
    // nullopt when it holds nothing (or no extended attributes at all).
    std::optional<uint32_t> loadFromDrive(const std::string& native, Reach reach);
    // The entry is gone: drop its table row, so that a reused inode starts clean.
    void forget(const struct stat& lst);
    // Whether the table holds anything: while it is empty, a deletion need
    // not look at what it deletes to forget it.
    bool holdsRows() const { return holdsRows_.load(std::memory_order_relaxed); }
    // Tests: behave as on a file system without extended attributes.
    void simulateNoXattrs(bool on) { noXattrs_ = on; }

private:
    using Key = std::pair<dev_t, ino_t>;
    std::mutex mutex_;
    std::map<Key, uint32_t> table_;
    std::atomic<bool> noXattrs_{false};
    std::atomic<bool> holdsRows_{false};
};

}  // namespace core
