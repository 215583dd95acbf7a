/*
 * Looks for a regular and a bold font face and returns their paths with their contents already in
 * memory. find() tries its candidates in order and takes the first whose regular face can be read;
 * a missing bold face falls back to the regular one. Both faces can share one buffer through the
 * shared pointers.
 */
#include "platform/FontLocator.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// A font file several times the size of any real one is not worth the wait.
constexpr off_t kMaxFontBytes = 64 << 20;
}  // namespace

std::shared_ptr<const std::string> FontLocator::read(const std::string& path) {
    if (path.empty()) return nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    std::string bytes;
    // The checks use the open descriptor, not the path, so they hold for the very file that is
    // read below.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxFontBytes;
    if (ok) bytes.resize(static_cast<size_t>(st.st_size));
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A read may deliver less than asked, hence the loop; zero means the file ended before its
        // reported size, and the partial contents are discarded.
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ::close(fd);
    return ok ? std::make_shared<const std::string>(std::move(bytes)) : nullptr;
}

std::string FontLocator::askFontconfig(bool bold) {
    // A fixed command line: nothing from outside the program goes into it.
    const char* command = bold ? "fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null"
                               : "fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null";
    FILE* pipe = popen(command, "r");
    if (!pipe) return {};
    std::string out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe)) out += buf.data();
    pclose(pipe);
    return out;
}

std::optional<FontFiles> FontLocator::find(const std::string& overridePath) {
    const auto faces = [](const std::string& regular, const std::string& bold) -> std::optional<FontFiles> {
        auto regularBytes = read(regular);
        if (!regularBytes) return std::nullopt;
        // An override names the same file twice and is read once.
        auto boldBytes = bold == regular ? regularBytes : read(bold);
        if (!boldBytes) return FontFiles{regular, regular, regularBytes, regularBytes};
        return FontFiles{regular, bold, regularBytes, boldBytes};
    };
    if (!overridePath.empty()) return faces(overridePath, overridePath);
    const std::array<std::string, 3> folders = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                                                "/usr/local/share/fonts/"};
    for (const std::string& folder : folders)
        if (auto found = faces(folder + "DejaVuSans.ttf", folder + "DejaVuSans-Bold.ttf")) return found;
    // If fc-match gives no answer the path is empty, which read() turns into "not found".
    return faces(askFontconfig(false), askFontconfig(true));
}

}  // namespace platform
