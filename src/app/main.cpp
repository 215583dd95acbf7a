// football: the swipe-shot football game. See CommandLine.h for the options.
#include "app/CommandLine.h"
#include "app/Runner.h"
#include "app/Version.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    // The program's own name in argv[0] is left out, so the parser sees arguments alone.
    const ParseResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "football: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options->version) {
        std::printf("football %s\n", programVersion());
        return 0;
    }
    // A std::exception that escapes the run becomes a message and exit code 1; a command line that
    // cannot be parsed gives 2 above.
    try {
        return runProgram(*parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "football: %s\n", e.what());
        return 1;
    }
}
