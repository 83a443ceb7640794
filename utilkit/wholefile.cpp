#include "utilkit/wholefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace velmarik::wholefile {

namespace {

std::string ErrnoText(const char* what, int err) {
    return std::string(what) + ": " + std::strerror(err);
}

// Closes a descriptor once, and removes the temporary file unless the save went through.
class TempFile {
public:
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    int fd_ = -1;
    std::string path_;
};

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
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    // Read to the end rather than trusting the size, which special files do not report.
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read the file", errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = "the file is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            bytes.clear();
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    namespace fs = std::filesystem;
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
    mode_t mode = 0;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    TempFile temp;
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    temp.fd_ = ::mkstemp(name.data());
    if (temp.fd_ < 0) {
        error = ErrnoText("cannot create a temporary file in the folder", errno);
        return false;
    }
    temp.path_ = name.data();

    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(temp.fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot write the file", errno);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fchmod(temp.fd_, mode) != 0) {
        error = ErrnoText("cannot set the file permissions", errno);
        return false;
    }
    if (::fsync(temp.fd_) != 0) {
        error = ErrnoText("cannot flush the file to disk", errno);
        return false;
    }
    int fd = temp.fd_;
    temp.fd_ = -1;
    if (::close(fd) != 0) {
        error = ErrnoText("cannot write the file", errno);
        return false;
    }
    if (::rename(temp.path_.c_str(), target.c_str()) != 0) {
        error = ErrnoText("cannot replace the file", errno);
        return false;
    }
    temp.path_.clear();
    // Make the rename itself durable; a failure here no longer endangers either version.
    int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    return true;
}

}  // namespace velmarik::wholefile
