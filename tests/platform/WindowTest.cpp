// The real program in a real window under Xvfb: it renders the game scene with the autoplay
// bot for a few hundred frames and writes a screenshot of the window's size that is a picture,
// not one flat colour, without logging a GL error.
#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string stderrText;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game under its own Xvfb server, stderr kept in a file. The game's own exit code is
// written to a file too: xvfb-run answers with codes of its own when its server or its clean-up
// fails, and those say nothing of the game.
ProgramRun runUnderXvfb(const std::string& args, const std::string& scratch, const std::string& wrapper = "") {
    const std::string err = scratch + "/stderr.txt";
    const std::string exitFile = scratch + "/exit.txt";
    std::remove(exitFile.c_str());
    // In the sanitizer build, SDL, D-Bus and Mesa's GL driver keep allocations until exit that
    // the leak checker would report as the game's; the game's own leaks are checked headless.
    const std::string game = wrapper + std::string(FOOTBALL_BINARY) + " " + args + " --settings " + scratch + "/settings.json 2>" + err;
    const std::string command = "LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x1024x24\" sh -c '" + game +
                                "; echo $? > " + exitFile + "'";
    ProgramRun r;
    const int status = std::system(command.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::ifstream in(exitFile); in) in >> r.exitCode;
    r.stderrText = readFile(err);
    return r;
}

// A PNG of the window's size that is a picture, not one flat colour.
void expectPlausiblePicture(const std::string& png) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no readable PNG at " << png;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    std::set<int> colours;
    for (int i = 0; i < w * h; i += 97) {
        const unsigned char* p = pixels + 3 * i;
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 20u) << "the picture is (almost) one flat colour";
}

struct WindowTest : ::testing::Test {
    std::string scratch;
    void SetUp() override {
        char pattern[] = "/tmp/football-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
        ASSERT_EQ(std::system("command -v xvfb-run >/dev/null"), 0) << "xvfb-run is missing (scripts/deps.sh installs it)";
    }
    void TearDown() override { std::system(("rm -rf " + scratch).c_str()); }
};

TEST_F(WindowTest, TheMatchRendersAPlausibleScreenshot) {
    const std::string png = scratch + "/match.png";
    const ProgramRun r = runUnderXvfb("--scene 2 --autoplay --seed 7 --frames 300 --screenshot " + png, scratch);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("GL error"), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("not available"), std::string::npos) << r.stderrText;

    expectPlausiblePicture(png);
}

TEST_F(WindowTest, TheWindowOpensOnTheMenuAndTheProgressionScreenRenders) {
    struct Case {
        const char* args;
        const char* scene;
    };
    for (const Case c : {Case{"", "Menu"}, Case{"--scene Progress --reward 0", "Progress"}}) {
        const std::string png = scratch + "/" + c.scene + ".png";
        const ProgramRun r = runUnderXvfb(std::string(c.args) + " --trace --frames 20 --screenshot " + png, scratch);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_NE(r.stderrText.find(std::string("scene \"") + c.scene + "\""), std::string::npos) << r.stderrText;
        EXPECT_EQ(r.stderrText.find("GL error"), std::string::npos) << r.stderrText;
        expectPlausiblePicture(png);
    }
}

std::vector<unsigned char> pixelsOf(const std::string& png) {
    int w = 0, h = 0, channels = 0;
    unsigned char* p = stbi_load(png.c_str(), &w, &h, &channels, 3);
    if (!p) return {};
    std::vector<unsigned char> out(p, p + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    stbi_image_free(p);
    return out;
}

// A font that cannot be used falls back to the default one: the same picture, with a warning.
TEST_F(WindowTest, AnUnusableFontFallsBackToTheDefault) {
    const std::string args = "--scene 2 --seed 7 --frames 20 --screenshot ";
    const ProgramRun plain = runUnderXvfb(args + scratch + "/plain.png", scratch);
    ASSERT_EQ(plain.exitCode, 0) << plain.stderrText;
    const std::vector<unsigned char> expected = pixelsOf(scratch + "/plain.png");
    ASSERT_FALSE(expected.empty());

    std::ofstream(scratch + "/empty.ttf").flush();
    std::ofstream(scratch + "/broken.ttf") << "this is no TrueType font, only text";
    ASSERT_EQ(::mkfifo((scratch + "/fifo.ttf").c_str(), 0600), 0);  // opening it for reading would wait for a writer
    for (const char* font : {"missing.ttf", "empty.ttf", "broken.ttf", "fifo.ttf"}) {
        SCOPED_TRACE(font);
        const std::string png = scratch + "/" + font + ".png";
        const ProgramRun r = runUnderXvfb(args + png + " --font " + scratch + "/" + font, scratch);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_NE(r.stderrText.find("using the default font"), std::string::npos) << r.stderrText;
        EXPECT_EQ(r.stderrText.find("texts will not show"), std::string::npos) << r.stderrText;
        EXPECT_TRUE(pixelsOf(png) == expected) << "the texts differ from the default font's";
    }
}

mode_t kindOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// What is at the screenshot's path decides: a regular file or nothing is written (through a
// symlink to the file it names), anything else is refused with one line and exit code 1 before
// a frame is drawn, and left as it was; a link planted where a temporary file might go is never
// followed. (A folder that takes no file is the engine test's: root writes anywhere.)
TEST_F(WindowTest, AScreenshotReplacesOnlyARegularFile) {
    const bool haveDevice = ::mknod((scratch + "/null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    ASSERT_EQ(::mkfifo((scratch + "/fifo").c_str(), 0600), 0);
    std::ofstream(scratch + "/old.png") << "old";
    std::ofstream(scratch + "/victim") << "not the game's";
    std::ofstream(scratch + "/planted-victim") << "not the game's either";
    ASSERT_EQ(::mkdir((scratch + "/folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("victim", (scratch + "/link.png").c_str()), 0);
    ASSERT_EQ(::symlink("made.png", (scratch + "/dangling.png").c_str()), 0);
    ASSERT_EQ(::symlink("planted-victim", (scratch + "/planted.png.tmp").c_str()), 0);

    struct Case {
        const char* name;
        std::string target;
        int exitCode;
        std::string message;    // in stderr
        std::string pictureAt;  // where the PNG lands, for a written one
        mode_t kindAfter;
    };
    std::vector<Case> cases = {
        {"regular file", "old.png", 0, "", "old.png", S_IFREG},
        {"missing", "new.png", 0, "", "new.png", S_IFREG},
        {"folder", "folder", 1, "not a regular file", "", S_IFDIR},
        {"FIFO", "fifo", 1, "not a regular file", "", S_IFIFO},
        {"symlink to a file", "link.png", 0, "", "victim", S_IFLNK},
        {"dangling symlink", "dangling.png", 0, "", "made.png", S_IFLNK},
        {"planted .tmp symlink", "planted.png", 0, "", "planted.png", S_IFREG},
        {"missing folder", "no/such/folder/x.png", 1, ": No such file or directory", "", 0},
    };
    if (haveDevice) cases.push_back({"char device", "null", 1, "not a regular file", "", S_IFCHR});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = scratch + "/" + c.target;
        const ProgramRun r = runUnderXvfb("--scene 2 --frames 2 --screenshot " + target, scratch);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.stderrText;
        if (c.exitCode != 0) {
            EXPECT_NE(r.stderrText.find("cannot write " + target), std::string::npos) << r.stderrText;
            EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
        } else {
            int w = 0, h = 0, channels = 0;
            EXPECT_EQ(stbi_info((scratch + "/" + c.pictureAt).c_str(), &w, &h, &channels), 1) << "no PNG there";
        }
        EXPECT_EQ(kindOf(target), c.kindAfter);
    }
    EXPECT_EQ(readFile(scratch + "/planted-victim"), "not the game's either");
    EXPECT_EQ(kindOf(scratch + "/planted.png.tmp"), S_IFLNK);
}

// Stored names far longer than the field allows are cut to it when read: the match shows 16
// characters, no GL error is raised, the file keeps the whole name, and the game's peak memory
// stays within 10 % of a short name's. (How long the first frame takes is measured by hand.)
TEST_F(WindowTest, LongStoredNamesAreCutAndCostNothing) {
    ASSERT_EQ(std::system("test -x /usr/bin/time"), 0) << "GNU time is missing (scripts/deps.sh installs it)";
    const auto peakKilobytes = [](const std::string& err) {
        const size_t at = err.find("peak=");
        return at == std::string::npos ? -1L : std::atol(err.c_str() + at + 5);
    };
    long shortPeak = -1;
    for (const size_t length : {5u, 17u, 1000u, 1000000u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'N');
        std::ofstream(scratch + "/settings.json") << R"({"PlayerName": ")" << name << R"("})";
        const std::string png = scratch + "/name.png";
        const ProgramRun r =
            runUnderXvfb("--scene 2 --frames 10 --screenshot " + png, scratch, "/usr/bin/time -f peak=%M ");
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_EQ(r.stderrText.find("GL error"), std::string::npos) << r.stderrText;
        expectPlausiblePicture(png);
        const long peak = peakKilobytes(r.stderrText);
        ASSERT_GT(peak, 0) << r.stderrText;
        if (shortPeak < 0) shortPeak = peak;
        EXPECT_LT(peak, shortPeak * 11 / 10) << "peak memory grew with the stored name";
        const std::string stored = readFile(scratch + "/settings.json");
        EXPECT_NE(stored.find(name), std::string::npos) << "the stored name was not kept whole";
    }
}

}  // namespace
