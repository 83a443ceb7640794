// Whole-file reading with a size cap, and saving that replaces a file atomically: the bytes go
// to a temporary file in the same folder, which is flushed to disk and then renamed over the
// target, so a failed save leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmarik::wholefile {

// Documents larger than this are refused unread.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{256} * 1024 * 1024;

// Reads the whole file into `bytes`; false with `error` set when it cannot be read or is larger
// than maxBytes.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                   std::size_t maxBytes = kMaxDocumentBytes);

// Writes `bytes` as the new content of `path` (through a symbolic link, its target). An existing
// file keeps its permissions; a new one gets the usual ones for new files. False with `error` set
// when anything fails; the old file is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// The same save with the bytes given piece by piece, as they are made: Open creates the temporary
// file, Write appends to it (and starts putting it on the disk), Commit flushes it and renames it
// over the target. Each returns false with `error` set when it fails; a writer destroyed without
// a successful Commit removes its temporary file and leaves the old file as it was.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    bool Open(const std::string& path, std::string& error);
    bool Write(std::string_view bytes, std::string& error);
    bool Commit(std::string& error);

private:
    int fd_ = -1;
    unsigned mode_ = 0;
    std::size_t written_ = 0;
    std::string tempPath_;  // removed on destruction until the rename has gone through
    std::string target_;
    std::string folder_;
};

}  // namespace velmarik::wholefile
