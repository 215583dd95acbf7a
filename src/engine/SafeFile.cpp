#include "engine/SafeFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// How many symlinks are followed to find the file itself (the kernel's own limit).
constexpr int kMaxLinks = 40;
// Tries at a free temporary name before giving up; a clash is already one in two billion.
constexpr int kTemporaryNameTries = 16;

std::string reason() { return std::strerror(errno); }

std::string folderOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

std::string joinLink(const std::string& linkPath, const std::string& target) {
    if (!target.empty() && target[0] == '/') return target;
    return folderOf(linkPath) + "/" + target;
}

// Six letters and digits from the system's entropy: not from the game's own generator, whose
// draws replay a match, and not from a generator state a forked process would share.
std::string randomSuffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device entropy;
    uint64_t bits = (static_cast<uint64_t>(entropy()) << 32) | entropy();
    std::string out(6, ' ');
    for (char& c : out) {
        c = letters[bits % (sizeof letters - 1)];
        bits /= sizeof letters - 1;
    }
    return out;
}

// A new file beside `path` that nobody else can have opened: created here, never followed.
int createTemporary(const std::string& path, unsigned mode, std::string& temp) {
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        temp = path + ".tmp." + randomSuffix();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string writeAll(int fd, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "write failed: " + reason();
        if (n == 0) return "the file takes no more bytes";
        done += static_cast<size_t>(n);
    }
    return "";
}

std::string syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open the folder " + folder + ": " + reason();
    // EINVAL: the file system has no folder sync to offer, so the rename is as durable as it gets.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const std::string problem = ok ? "" : "folder sync failed: " + reason();
    ::close(fd);
    return problem;
}

// The file may have been swapped for something else while the bytes were written.
std::string stillReplaceable(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : reason();
    return S_ISREG(st.st_mode) ? "" : "it is no longer a regular file";
}

}  // namespace

FileTarget resolveFileTarget(const std::string& path) {
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) return {current, errno == ENOENT ? "" : reason()};
        if (S_ISREG(st.st_mode)) return {current, ""};
        if (!S_ISLNK(st.st_mode)) return {current, "it is not a regular file"};
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) return {current, reason()};
        target.resize(static_cast<size_t>(n));
        current = joinLink(current, target);
    }
    return {current, std::strerror(ELOOP)};
}

std::string writeFileSafely(const std::string& path, std::string_view bytes, unsigned mode) {
    const FileTarget target = resolveFileTarget(path);
    if (!target.problem.empty()) return target.problem + "; nothing was written";
    std::string temp;
    const int fd = createTemporary(target.path, mode, temp);
    if (fd < 0) return reason();
    std::string problem = writeAll(fd, bytes);
    if (problem.empty() && ::fsync(fd) != 0) problem = "fsync failed: " + reason();
    if (::close(fd) != 0 && problem.empty()) problem = "close failed: " + reason();
    if (problem.empty()) problem = stillReplaceable(target.path);
    if (problem.empty() && ::rename(temp.c_str(), target.path.c_str()) != 0) problem = "rename failed: " + reason();
    if (!problem.empty()) {
        ::unlink(temp.c_str());
        return problem + "; the old file is kept";
    }
    if (const std::string folderProblem = syncFolder(folderOf(target.path)); !folderProblem.empty())
        return folderProblem + "; the new file may not survive a power loss";
    return "";
}

}  // namespace engine
