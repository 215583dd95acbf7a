// Writing a file at a path someone named: what is at the path decides, and nothing that is not
// a regular file of the writer's is ever replaced, opened or written through. Every node is made
// in a temporary folder (a char device like /dev/null is made there too, where the test may).
#include "engine/SafeFile.h"

#include "NotRoot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives nothing when the file cannot be opened, so a missing file is told apart from an empty one.
// It follows symlinks: reading link.png returns the bytes of victim. It must not be called on a
// FIFO, where opening for reading waits for a writer.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Uses lstat, so a symlink reports S_IFLNK and not the kind of its target. A path that does not
// exist or cannot be reached gives 0, which is what the two rows with a broken folder path expect.
mode_t kindOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

struct SafeFile : ::testing::Test {
    std::string dir;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "football-safefile-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the folder's path is known only
        // after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // No temporary file is left beside anything.
    void expectNoLeftovers() const {
        // The trailing dot in the pattern matters: the planted planted.png.tmp does not match and
        // may stay, while a name with more after ".tmp." fails the test.
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << entry.path();
    }
};

TEST_F(SafeFile, WhatIsAtThePathDecidesAndOnlyRegularFilesAreReplaced) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build's file system makes no devices, FIFOs or sockets";
#endif
    const std::string picture = "\x89PNG new picture";
    // Making a device node needs privileges many test runs lack, so a failure here just drops the
    // device row and its later check.
    const bool haveDevice = ::mknod((dir + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    writeFile(dir + "/old.png", "old");
    fs::create_directory(dir + "/folder");
    writeFile(dir + "/victim", "not the game's");
    fs::create_symlink("victim", dir + "/link.png");
    // The kernel walks through "elsewhere" before stepping back up, so that folder, made next, has
    // to exist for this link to lead to made.png in the test's folder.
    fs::create_symlink("elsewhere/../made.png", dir + "/dangling.png");
    fs::create_directory(dir + "/elsewhere");
    fs::create_symlink("fifo", dir + "/link-to-fifo.png");
    writeFile(dir + "/planted-victim", "not the game's either");
    fs::create_symlink("planted-victim", dir + "/planted.png.tmp");  // where a naive writer puts its temporary file

    struct Case {
        const char* name;
        std::string path;
        const char* refusal;      // empty: written
        std::string writtenAt;    // where the bytes land
        mode_t kindAfter;         // what the path is afterwards
    };
    // The rows share one folder and run in order. The last one uses old.png as if it were a
    // folder, which still gives ENOTDIR after the first row has replaced it, because the
    // replacement is a regular file too.
    std::vector<Case> cases = {
        {"regular file", dir + "/old.png", "", dir + "/old.png", S_IFREG},
        {"missing", dir + "/new.png", "", dir + "/new.png", S_IFREG},
        {"folder", dir + "/folder", "not a regular file", "", S_IFDIR},
        {"FIFO", dir + "/fifo", "not a regular file", "", S_IFIFO},
        {"symlink to a FIFO", dir + "/link-to-fifo.png", "not a regular file", "", S_IFLNK},
        {"symlink to a file", dir + "/link.png", "", dir + "/victim", S_IFLNK},
        {"dangling symlink", dir + "/dangling.png", "", dir + "/made.png", S_IFLNK},
        {"planted .tmp symlink", dir + "/planted.png", "", dir + "/planted.png", S_IFREG},
        {"missing folder", dir + "/no/such/x.png", std::strerror(ENOENT), "", 0},
        {"a file on the way", dir + "/old.png/x.png", std::strerror(ENOTDIR), "", 0},
    };
    if (haveDevice) cases.push_back({"char device", dir + "/null", "not a regular file", "", S_IFCHR});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = engine::writeFileSafely(c.path, picture);
        // Tests the first character: an empty refusal means the write must succeed with an empty
        // problem text.
        if (*c.refusal) {
            EXPECT_NE(problem.find(c.refusal), std::string::npos) << problem;
            EXPECT_EQ(problem.find('\n'), std::string::npos);
        } else {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(readFile(c.writtenAt), picture);
        }
        // Checked for refused and written rows alike. For a written symlink row S_IFLNK shows that
        // the link itself was kept and its target got the bytes.
        EXPECT_EQ(kindOf(c.path), c.kindAfter);
    }
    // The named link's target was replaced through it; the planted link and its target were not touched.
    EXPECT_EQ(kindOf(dir + "/planted.png.tmp"), S_IFLNK);
    EXPECT_EQ(readFile(dir + "/planted-victim"), "not the game's either");
    EXPECT_EQ(readFile(dir + "/link.png"), picture);
    EXPECT_EQ(kindOf(dir + "/fifo"), S_IFIFO);
    if (haveDevice) {
        EXPECT_EQ(kindOf(dir + "/null"), S_IFCHR);
    }
    expectNoLeftovers();
}

TEST_F(SafeFile, ANewFileHasTheAskedModeAndReplacingKeepsNothingOfTheOld) {
    const std::string path = dir + "/settings.json";
    // The old file is much longer than the new one: writing the 2 bytes of "{}" over it without
    // truncating would leave 9998 x's behind.
    writeFile(path, std::string(10000, 'x'));
    ASSERT_EQ(engine::writeFileSafely(path, "{}", 0600), "");
    EXPECT_EQ(readFile(path), "{}");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Looks at the group and other bits alone. A file that kept the mode ofstream gave it would
    // usually show read bits here.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    expectNoLeftovers();
}

TEST_F(SafeFile, AFolderThatTakesNoFileIsReportedAndTheOldFileKept) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build's file system keeps no access rights";
#endif
    const std::string locked = dir + "/locked";
    fs::create_directory(locked);
    writeFile(locked + "/shot.png", "old");
    // Read and search without write: shot.png can be reached, but no entry can be added or renamed
    // in the folder. Others get the same rights because the check may run as another user, who
    // also needs search on the parent folder.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_exec);
    // The file itself is writable by everyone, so the refusal has to come from the folder, and a
    // writer that opened the old file in place would be caught changing it.
    fs::permissions(locked + "/shot.png", fs::perms::owner_all | fs::perms::others_all);
    const auto refused = [&] {
        const std::string problem = engine::writeFileSafely(locked + "/shot.png", "new");
        return problem.find(std::strerror(EACCES)) != std::string::npos && readFile(locked + "/shot.png") == "old";
    };
    EXPECT_TRUE(asNonRoot(refused)) << "the unwritable folder was not reported, or the old file changed";
    // Deleting shot.png needs write access to its folder, so the rights come back before TearDown
    // removes the tree.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(readFile(locked + "/shot.png"), "old");
    expectNoLeftovers();
}

}  // namespace
