/*
 * Turns the program's arguments into a CommandLine, or into one message saying why they were
 * refused. The parser walks the arguments once, looks each name up in a table of flags or a table
 * of options with values, and lets the entry store its result in the options being built. Checks
 * on a single value happen there; checks between options wait until every argument is read, so the
 * order in which options are typed does not matter to them. The first problem ends the parse, and
 * no half-filled options are handed back.
 */
#include "app/CommandLine.h"

#include "engine/CharConv.h"

#include <charconv>
#include <functional>
#include <map>

namespace {

// Accepts a text only if the number uses all of it: "12" gives 12, while "12x" fails because p
// stops before end. A value out of the range of T comes back as an error in ec, and so is refused
// and not clipped.
template <class T>
std::optional<T> parseNumber(const std::string& s) {
    T v{};
    const char* end = s.data() + s.size();
    auto [p, ec] = engine::fromChars(s.data(), end, v);
    if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
    return v;
}

// "A" or "A-B", stored levels from 0 with A <= B.
std::optional<CommandLine::LevelRange> parseLevels(const std::string& s) {
    // Without a dash, substr takes the whole text and the range is one level: "3" gives 3 to 3. A
    // missing side is an empty text, which parseNumber refuses, so "-3" and "3-" both fail, and
    // "5-2" fails on the order.
    const size_t dash = s.find('-');
    const auto first = parseNumber<int>(s.substr(0, dash));
    const auto last = dash == std::string::npos ? first : parseNumber<int>(s.substr(dash + 1));
    if (!first || !last || *first < 0 || *last < *first) return std::nullopt;
    return CommandLine::LevelRange{*first, *last};
}

// "K" or "K,K,...", each from 0 to 1.
std::optional<std::vector<double>> parseSkills(const std::string& s) {
    std::vector<double> skills;
    // Each turn reads the piece from start up to the next comma, and the piece without a comma
    // after it is the last. For "0.2,0.5" the pieces start at 0 and 4. A trailing or doubled comma
    // leaves an empty piece, which fails the whole list.
    for (size_t start = 0;;) {
        const size_t comma = s.find(',', start);
        const auto k = parseNumber<double>(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Written as a negated range test so that a NaN is refused too: both of its comparisons
        // are false, whereas "*k < 0 || *k > 1" would let it through.
        if (!k || !(*k >= 0 && *k <= 1)) return std::nullopt;
        skills.push_back(*k);
        if (comma == std::string::npos) return skills;
        start = comma + 1;
    }
}

// A batch this large is a typing slip, and its count would not fit the match index.
constexpr long long kMostMatchesInABatch = 10'000'000;

// What the options mean together; "" when they fit.
std::string checkCombination(const CommandLine& o) {
    // The first conflict found is the one reported, so the order of these tests decides which
    // message a command line with several conflicts gets.
    if (o.headless && !o.screenshotPath.empty())
        return "--screenshot needs the window; it cannot be used with --headless";
    if (o.headless && o.samples)
        return "--samples sets the window's multisampling; it cannot be used with --headless";
    // Only --levels and --report count as a batch here; --matches alone does not demand --headless
    // at this point.
    const bool batch = o.levels || !o.reportPath.empty();
    if (batch && !o.headless) return "--levels and --report play headless matches: add --headless";
    if (batch && !o.scene.empty() && o.scene != "2") return "--levels and --report play the match (scene \"2\"), not \"" + o.scene + "\"";
    if (o.botSkills.size() > 1 && !o.levels)
        return "several --bot-skill values need --levels: each skill plays its own batch at fixed levels";
    // Widened before the subtraction because the range 0-2147483647 holds 2147483648 levels, one
    // more than an int can.
    const long long levels = o.levels ? o.levels->last - static_cast<long long>(o.levels->first) + 1 : 1;
    const long long skills = o.botSkills.empty() ? 1 : static_cast<long long>(o.botSkills.size());
    // The first test guards the second: once levels x skills is known to be at most 10 million,
    // multiplying by the largest int of matches gives about 2.1e16, which fits a long long. Tested
    // alone, the full product could overflow with a huge range and several skills.
    if (levels * skills > kMostMatchesInABatch || o.matches * levels * skills > kMostMatchesInABatch)
        return "a batch of more than " + std::to_string(kMostMatchesInABatch) + " matches (--matches x --levels x --bot-skill)";
    return "";
}

// Looks at the arguments as typed, in both spellings ("--seed 5" and "--seed=5"), because the
// parsed options cannot tell an option left out from one given its default value, such as
// "--matches 1".
bool given(const std::vector<std::string>& args, const std::string& option) {
    for (const std::string& a : args)
        if (a == option || a.rfind(option + "=", 0) == 0) return true;
    return false;
}

// A replay plays what the recording holds; a recording is of one match or one session.
std::string replayConflicts(const CommandLine& o, const std::vector<std::string>& args) {
    if (!o.recordPath.empty() && !o.replayPath.empty()) return "--record and --replay cannot be used together";
    // The count is tested by value here, so "--matches 1" may stand beside --record.
    if (!o.recordPath.empty() && (o.matches > 1 || o.levels || !o.reportPath.empty()))
        return "--record writes one match; it cannot be used with --matches, --levels or --report";
    // Everything below concerns a replay only.
    if (o.replayPath.empty()) return "";
    for (const char* option : {"--scene", "--seed", "--settings", "--matches", "--autoplay", "--bot-skill", "--reward",
                               "--levels", "--jobs", "--report"})
        if (given(args, option)) return std::string(option) + " comes from the recording; it cannot be used with --replay";
    return "";
}

}  // namespace

// Takes the skill typed first, not the lowest: "0.5,0.2" gives 0.5. None is returned when the
// option was left out, which keeps that case apart from a skill of 0.
std::optional<double> firstBotSkill(const CommandLine& o) {
    if (o.botSkills.empty()) return std::nullopt;
    return o.botSkills.front();
}

// Kept by hand apart from the tables in parseCommandLine, so an option added, renamed or given
// other limits there has to be changed here as well.
std::string usageText() {
    return "usage: football [options]\n"
           "  --scene NAME         start in that scene (\"Menu\", \"2\" the match, \"Progress\", \"Dismount\",\n"
           "                       \"Figures\", \"Demo\")\n"
           "  --headless           no window and no audio device; fixed frame time\n"
           "  --autoplay           the player's strokes come from the autoplay bot\n"
           "  --bot-skill K        how well the autoplay bot plays, 0 (a beginner) to 1 (never misses by\n"
           "                       its own fault); default a player's, 0.25 at first; with --levels a\n"
           "                       list such as 0.2,0.5 plays the batch once for each skill\n"
           "  --matches N          headless: play N matches in a row (default 1); with --levels, N at\n"
           "                       each stored level and skill\n"
           "  --levels A[-B]       headless batch: each match from fresh progress at stored level A\n"
           "                       (to B); matches then play on every core\n"
           "  --jobs J             worker processes of a --levels batch (default: one per core)\n"
           "  --report FILE.html   headless batch: write the balancing report, and its summaries as\n"
           "                       JSON lines in FILE.jsonl\n"
           "  --seed S             seed of the random generator\n"
           "  --settings PATH      the settings file (default in the XDG data folder)\n"
           "  --frames N           stop after N frames\n"
           "  --screenshot FILE    window: write the last frame as a PNG\n"
           "  --trace              print the engine's event trace on stderr\n"
           "  --summary-json       print one JSON summary per match on stdout\n"
           "  --font FILE          window: the TrueType font of all texts (default: DejaVu Sans)\n"
           "  --samples N          window: multisampling of the frame, 0 (none), 2, 4 or 8\n"
           "                       (default: 4 on a graphics card, none on a software renderer)\n"
           "  --reward 0|1         the reward the progression screen offers: 0 a won match, 1 a lost one\n"
           "  --record FILE        write a replay of the session to FILE (a new file; one match headless)\n"
           "  --replay FILE        play a recording again: headless, the same summary and trace; in the\n"
           "                       window, the session as it was played (a key or a click stops it)\n"
           "  --version            print the program's version\n"
           "  --help               this text\n";
}

// Returns either the options with an empty message or no options with a message. --help and
// --version are ordinary flags that do not end the parse, so a mistake elsewhere on the line is
// still reported as an error.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    // Both tables below point into this object, through member addresses and reference captures,
    // so it must outlive them and stay in place until the loop is done.
    CommandLine o;
    using Handler = std::function<std::string(const std::string&)>;  // returns an error or ""
    // A flag's presence sets its bool to true; there is no spelling that turns one off again.
    const std::map<std::string, bool*> flags = {
        {"--headless", &o.headless}, {"--autoplay", &o.autoplay}, {"--trace", &o.trace},
        {"--summary-json", &o.summaryJson}, {"--help", &o.help}, {"--version", &o.version},
    };
    // Each handler assigns its field anew, so when an option is repeated the last one wins; a
    // second --bot-skill replaces the whole list and does not extend it. The handlers for texts
    // store before testing for an empty value, which is harmless because an error discards the
    // options.
    const std::map<std::string, Handler> valued = {
        {"--scene", [&](const std::string& v) { o.scene = v; return v.empty() ? "--scene needs a scene name" : ""; }},
        {"--settings", [&](const std::string& v) { o.settingsPath = v; return v.empty() ? "--settings needs a path" : ""; }},
        {"--font", [&](const std::string& v) { o.fontPath = v; return v.empty() ? "--font needs a font file" : ""; }},
        {"--record", [&](const std::string& v) { o.recordPath = v; return v.empty() ? "--record needs a file name" : ""; }},
        {"--replay", [&](const std::string& v) { o.replayPath = v; return v.empty() ? "--replay needs a file name" : ""; }},
        {"--screenshot", [&](const std::string& v) { o.screenshotPath = v; return v.empty() ? "--screenshot needs a file name" : ""; }},
        {"--matches", [&](const std::string& v) -> std::string {
             auto n = parseNumber<int>(v);
             if (!n || *n < 1) return "--matches needs a whole number of at least 1, not \"" + v + "\"";
             o.matches = *n;
             return "";
         }},
        {"--frames", [&](const std::string& v) -> std::string {
             auto n = parseNumber<int>(v);
             if (!n || *n < 1) return "--frames needs a whole number of at least 1, not \"" + v + "\"";
             o.frames = *n;
             return "";
         }},
        {"--samples", [&](const std::string& v) -> std::string {
             auto n = parseNumber<int>(v);
             if (!n || (*n != 0 && *n != 1 && *n != 2 && *n != 4 && *n != 8))
                 return "--samples needs 0, 1, 2, 4 or 8, not \"" + v + "\"";
             o.samples = *n;
             return "";
         }},
        {"--reward", [&](const std::string& v) -> std::string {
             auto n = parseNumber<int>(v);
             if (!n || (*n != 0 && *n != 1)) return "--reward needs 0 (a won match) or 1 (a lost one), not \"" + v + "\"";
             o.reward = *n;
             return "";
         }},
        {"--bot-skill", [&](const std::string& v) -> std::string {
             auto k = parseSkills(v);
             if (!k) return "--bot-skill needs a number from 0 to 1, or a list of them (0.2,0.5), not \"" + v + "\"";
             o.botSkills = *k;
             return "";
         }},
        {"--levels", [&](const std::string& v) -> std::string {
             auto l = parseLevels(v);
             if (!l) return "--levels needs a stored level or a range of them (3, 0-15), not \"" + v + "\"";
             o.levels = *l;
             return "";
         }},
        {"--jobs", [&](const std::string& v) -> std::string {
             auto n = parseNumber<int>(v);
             if (!n || *n < 1) return "--jobs needs a whole number of at least 1, not \"" + v + "\"";
             o.jobs = *n;
             return "";
         }},
        {"--report", [&](const std::string& v) { o.reportPath = v; return v.empty() ? "--report needs a file name" : ""; }},
        {"--seed", [&](const std::string& v) -> std::string {
             // Read as an unsigned 64-bit number, so seeds above the range of int are accepted.
             auto n = parseNumber<uint64_t>(v);
             if (!n) return "--seed needs a non-negative whole number, not \"" + v + "\"";
             o.seed = *n;
             return "";
         }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Splits at the first "=" only, so "--report=a=b.html" keeps the value "a=b.html". An
        // argument without the leading dashes is left whole and ends up as an unknown option.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        if (auto f = flags.find(arg); f != flags.end()) {
            // Refused and not ignored, since "--headless=0" would otherwise switch the flag on.
            if (hasInlineValue) return {std::nullopt, arg + " takes no value"};
            *f->second = true;
            continue;
        }
        auto h = valued.find(arg);
        // Quotes args[i] and not arg, so the message shows what was typed, with any "=value" part.
        if (h == valued.end()) return {std::nullopt, "unknown option \"" + args[i] + "\" (see --help)"};
        // The following argument becomes the value whatever it looks like, and raising i keeps the
        // loop from reading it again as an option. An inline value may be empty, as in "--scene=",
        // and is left for the handler to judge.
        if (!hasInlineValue) {
            if (i + 1 >= args.size()) return {std::nullopt, arg + " needs a value"};
            value = args[++i];
        }
        if (std::string err = h->second(value); !err.empty()) return {std::nullopt, err};
    }
    // Runs before checkCombination so that "--replay FILE --levels 3" is told that the levels come
    // from the recording, and not to add --headless.
    if (std::string err = replayConflicts(o, args); !err.empty()) return {std::nullopt, err};
    if (std::string err = checkCombination(o); !err.empty()) return {std::nullopt, err};
    // Set after the checks and without --autoplay having to be typed; the batch options alone are
    // enough.
    if (o.levels || !o.reportPath.empty()) o.autoplay = true;  // a batch is the bot's to play
    return {o, ""};
}
