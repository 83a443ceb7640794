#include "utilkit/wholefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace velmarik::wholefile {

namespace {

std::string ErrnoText(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, std::size_t maxBytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open the file", errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText("cannot read the file", errno);
        ::close(fd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "cannot read the file: it is a folder";
        ::close(fd);
        return false;
    }
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "the file is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return false;
    }
    // Read straight into the string, the size it reports and a little more, to the end rather
    // than trusting the size (special files report none, and a file may grow meanwhile).
    std::size_t used = 0;
    bytes.resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : std::size_t{65536});
    for (;;) {
        if (used == bytes.size()) {
            // Room for one byte beyond the limit at most, which is enough to refuse the file.
            const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
            bytes.resize(std::min(limit, bytes.size() + std::max<std::size_t>(bytes.size() / 2, 65536)));
        }
        ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read the file", errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used > maxBytes) {
            error = "the file is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            bytes.clear();
            return false;
        }
    }
    bytes.resize(used);
    ::close(fd);
    return true;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

bool AtomicFileWriter::Open(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    if (fd_ >= 0 || !tempPath_.empty()) {
        error = "the file is already being written";
        return false;
    }
    if (path.empty()) {
        error = "no file name given";
        return false;
    }
    std::error_code ec;
    fs::path target(path);
    // Save through a symbolic link into the file it points at, keeping the link.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec) {
            error = "cannot follow the link: " + ec.message();
            return false;
        }
        target = resolved;
    }
    if (fs::is_directory(fs::status(target, ec))) {
        error = "cannot write the file: it is a folder";
        return false;
    }
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    // The permissions of the file being replaced, or of a new file under the current umask.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        mode_ = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode_ = 0666 & ~mask;
    }

    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        error = ErrnoText("cannot create a temporary file in the folder", errno);
        return false;
    }
    tempPath_ = name.data();
    target_ = target.string();
    folder_ = folder.string();
    written_ = 0;
    return true;
}

bool AtomicFileWriter::Write(std::string_view bytes, std::string& error) {
    if (fd_ < 0) {
        error = "cannot write the file: it is not open";
        return false;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot write the file", errno);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // Start putting what is written on the disk while the rest is being made; Commit still
    // flushes the whole file. Only a hint: a failure here is left to Commit's flush to report.
    if (!bytes.empty()) {
        ::sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
    }
#endif
    written_ += bytes.size();
    return true;
}

bool AtomicFileWriter::Commit(std::string& error) {
    if (fd_ < 0) {
        error = "cannot write the file: it is not open";
        return false;
    }
    if (::fchmod(fd_, mode_) != 0) {
        error = ErrnoText("cannot set the file permissions", errno);
        return false;
    }
    if (::fsync(fd_) != 0) {
        error = ErrnoText("cannot flush the file to disk", errno);
        return false;
    }
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        error = ErrnoText("cannot write the file", errno);
        return false;
    }
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        error = ErrnoText("cannot replace the file", errno);
        return false;
    }
    tempPath_.clear();
    // Make the rename itself durable; a failure here no longer endangers either version.
    int dirfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    AtomicFileWriter file;
    return file.Open(path, error) && file.Write(bytes, error) && file.Commit(error);
}

}  // namespace velmarik::wholefile
