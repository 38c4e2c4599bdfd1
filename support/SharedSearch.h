#pragma once
// The one enumeration that outlives a call: sub-folders by name, files with
// size and date text under an attribute filter.
#include "FileDateText.h"

#include "platform/core/FileService.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

namespace fshelp {

class SharedSearch {
public:
    // A start replaces any open search and judges its first entry alone.
    int32_t dirFind(const char* pattern, char* name);
    int32_t dirFindNext(char* name);
    int32_t fileFind(const char* pattern, char* name, char* date, int32_t mask);
    int32_t fileFindNext(char* name, char* date, int32_t mask);
    int32_t kill();

    bool isOpen() const { return search_ != nullptr; }

private:
    bool start(const char* pattern, unsigned fields);
    void close();
    // The open search's next entry, noting its name.
    bool next(core::FindData& entry);
    // A search that a folder start opened holds no files but the first
    // entry: a file continuation goes on in a full listing of the same
    // pattern, after the entry delivered last. False when it cannot.
    bool listFilesToo(int32_t mask);
    // Fills what the open search did not read for this entry; false when
    // the entry vanished meanwhile.
    bool complete(core::FindData& entry, unsigned fields);
    bool fileEntryPasses(core::FindData& entry, int32_t mask);
    int32_t reportFile(const core::FindData& entry, char* name, char* date);

    std::unique_ptr<core::FindEnumeration> search_;
    unsigned fields_ = 0;
    QString pattern_;
    QString folder_;
    std::string lastName_;
    FileDateText dates_;
};

}  // namespace fshelp
