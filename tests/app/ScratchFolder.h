// A temporary folder of a test's own, taken away with everything in it when the test ends, and
// a file's bytes read back whole.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct ScratchFolder {
    std::filesystem::path dir;
    ScratchFolder() {
        char pattern[] = "/tmp/football-test-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~ScratchFolder() { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
