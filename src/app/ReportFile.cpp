#include "app/ReportFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::string reason() { return std::strerror(errno); }

// What the report may take the place of: nothing, a regular file or a link (replaced, not
// followed). A device, a FIFO or a socket there is not the program's to replace.
std::string replaceable(const std::string& path) {
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : reason();
    return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ? "" : "it is not a regular file";
}
}  // namespace

ReportFile::~ReportFile() {
    if (fd_ >= 0) close(fd_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

std::string ReportFile::open(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return "cannot write " + path + ": it names a folder, not a file";
    struct stat target{};
    if (lstat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return "cannot write " + path + ": it is a folder";
    if (const std::string why = replaceable(path); !why.empty()) return "cannot write " + path + ": " + why;
    std::string pattern = folder + "." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkostemp creates with O_EXCL: a name already there, a link included, is never opened.
    fd_ = mkostemp(buffer.data(), O_CLOEXEC);
    if (fd_ < 0) return "cannot write " + path + ": " + reason();
    temporary_ = buffer.data();
    path_ = path;
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);  // as an ordinary new file would be, not mkostemp's 0600
    return "";
}

std::string ReportFile::write(const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "cannot write " + path_ + ": " + reason();
        p += n;
        left -= static_cast<size_t>(n);
    }
    return "";
}

std::string ReportFile::commit() {
    if (fsync(fd_) != 0) return "cannot write " + path_ + ": " + reason();
    close(fd_);
    fd_ = -1;
    if (const std::string why = replaceable(path_); !why.empty()) return "cannot write " + path_ + ": " + why;
    if (rename(temporary_.c_str(), path_.c_str()) != 0) return "cannot write " + path_ + ": " + reason();
    temporary_.clear();
    return "";
}
