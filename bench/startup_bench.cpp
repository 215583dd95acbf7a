// Start to first frame in the window: runs the program again and again and times, from just
// before it is started until its "first frame presented" line arrives on stderr, the wait a
// player has before the game shows. Several builds can be compared side by side: their runs
// are interleaved, so a busy machine slows them alike, and each is given as a ratio to the first.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/startup_bench [--runs N] [BINARY...]
//
// Without a binary it times the football program built beside it. Extra program options can
// follow "--" (e.g. "-- --samples 4").
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kMark = "first frame presented";

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds from the start to the mark, or nothing when the program never showed a frame.
std::optional<double> timeOneStart(const std::string& binary, const std::vector<std::string>& extra,
                                   const std::string& settings) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    std::vector<std::string> args = {binary, "--scene", "2", "--frames", "3", "--settings", settings};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::optional<double> ms;
    std::string seen;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, static_cast<size_t>(n));
        if (!ms && seen.find(kMark) != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ms) std::fprintf(stderr, "%s showed no frame:\n%s\n", binary.c_str(), seen.c_str());
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    std::vector<std::string> binaries, extra;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--") {
            extra.assign(argv + i + 1, argv + argc);
            break;
        } else binaries.push_back(a);
    }
    if (binaries.empty())
        binaries.push_back((std::filesystem::canonical("/proc/self/exe").parent_path() / "football").string());
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 2;
    }
    char folder[] = "/tmp/football-startup-XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    const std::string settings = std::string(folder) + "/settings.json";

    std::vector<std::vector<double>> times(binaries.size());
    timeOneStart(binaries[0], extra, settings);  // warm the file cache and the settings file
    for (int r = 0; r < runs; ++r)
        for (size_t b = 0; b < binaries.size(); ++b)
            if (auto ms = timeOneStart(binaries[b], extra, settings)) times[b].push_back(*ms);
    std::filesystem::remove_all(folder);

    std::printf("start to first frame, median of %d runs (min .. max):\n", runs);
    const double base = median(times[0]);
    for (size_t b = 0; b < binaries.size(); ++b) {
        if (times[b].empty()) return 1;
        const auto [lo, hi] = std::minmax_element(times[b].begin(), times[b].end());
        std::printf("  %7.1f ms (%6.1f .. %6.1f)  %.2fx  %s\n", median(times[b]), *lo, *hi, median(times[b]) / base,
                    binaries[b].c_str());
    }
    return 0;
}
