// Build tool: writes the manual page football(6) from the program's own --help text and
// version, so the two never disagree.
//   make_manpage FILE.6
#include "app/CommandLine.h"
#include "app/Version.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Text as roff reads it: backslashes and hyphens escaped, no line taken for a request.
std::string roff(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // Only the first character needs this test, since a request is recognised at the start of a
    // line and callers pass single-line strings. The zero-width \& goes in front after escaping,
    // so its own backslash is not escaped again: ".x" becomes "\&.x".
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// Fields hold the plain help text; page() escapes them as it writes.
struct Option {
    std::string name, argument, text;
};

// The --help lines "  --name ARG   text", with more deeply indented lines carrying the text on.
std::vector<Option> options(const std::string& usage) {
    std::vector<Option> out;
    std::istringstream in(usage);
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        // An indent of 0 to 3 starts an option. From 4 on, even a line beginning with "--" is
        // continuation text.
        if (line.compare(start, 2, "--") == 0 && start < 4) {
            // Two spaces end the spec, while a single space splits name from argument. For "
            // --name ARG   text", start is 2 and gap is 12, so spec is "--name ARG" and space is
            // 6.
            const size_t gap = line.find("  ", start);
            // With no gap the length is huge, and substr cuts it at the end of the line.
            const std::string spec = line.substr(start, gap - start);
            const size_t space = spec.find(' ');
            Option o{spec.substr(0, space), space == std::string::npos ? "" : spec.substr(space + 1), ""};
            if (gap != std::string::npos) o.text = line.substr(line.find_first_not_of(' ', gap));
            out.push_back(o);
        } else if (!out.empty() && start >= 4) {
            // Deep lines before the first option are dropped, as are shallow lines without "--",
            // such as headings.
            out.back().text += " " + line.substr(start);
        }
    }
    return out;
}

std::string page() {
    std::string out = ".TH FOOTBALL 6 \"\" \"football " + roff(programVersion()) + "\" \"Games\"\n";
    out += ".SH NAME\nfootball \\- draw a shot, beat two computer opponents to 30 goals\n";
    out += ".SH SYNOPSIS\n.B football\n[\\fIoptions\\fR]\n";
    out += ".SH DESCRIPTION\n"
           "A single-player 3D football game in a portrait window. Draw the path of a shot with the mouse or\n"
           "a finger; the ball flies along it past walking figures, pyramids of figures, hanging targets\n"
           "and a diving goalkeeper. Two computer opponents shoot at the same goal; the first to 30 points\n"
           "wins, and won matches raise the stored level. With no arguments the window opens on the menu,\n"
           "whose gear button holds the sound, music and vibration switches and the progress reset.\n";
    out += ".SH OPTIONS\n";
    for (const Option& o : options(usageText())) {
        // .TP takes the next line as the tag and what follows as the indented body, so the order
        // of these lines matters. Font escapes stay outside roff(), which would print them
        // literally.
        out += ".TP\n\\fB" + roff(o.name) + "\\fR" + (o.argument.empty() ? "" : " \\fI" + roff(o.argument) + "\\fR") + "\n";
        out += roff(o.text) + "\n";
    }
    out += ".SH FILES\n.TP\n.I $XDG_DATA_HOME/football/settings.json\n"
           "The stored progress, name and switches (\\fI~/.local/share/football/settings.json\\fR when\n"
           "XDG_DATA_HOME is not set), with the previous copy kept beside it as \\fIsettings.json.bak\\fR.\n"
           "RESET PROGRESS in the settings panel starts over; deleting both files does the same and\n"
           "also forgets the name and the switches.\n";
    out += ".SH EXIT STATUS\n0 on success, 2 for a bad command line or an unknown scene, 1 when the game cannot run.\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_manpage FILE.6\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << page();
    // Flushing pushes buffered text out before the check. A failed open also ends up here, because
    // the stream keeps its error state and ignores the write.
    if (!out.flush()) {
        std::fprintf(stderr, "make_manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
