/*
 * Turns the program's arguments into an Options value or a one-line error, and supplies the help
 * and version texts. Two tables keyed by option name drive the parsing: one maps a switch to the
 * bool it sets, the other maps an option to a setter that converts, checks and stores its text.
 * The parser tries the switches first, then the setters, and stops at the first problem. A setter
 * answers with an empty string on success, otherwise with a complaint that the parser wraps in the
 * option's name and the text it was given.
 */
#include "CommandLine.h"

#include <functional>
#include <map>
#include <sstream>

#include "content/LevelPanels.h"
#include "platform/Compat.h"  // <charconv>, floating point too

namespace dm::app {

namespace {

// Succeeds only when the whole text is one number of type T. Leading spaces or a plus sign fail,
// as does a minus sign when T is unsigned, and a value too large for T is an error rather than
// being wrapped.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Without the end check "12x" would pass as 12, since from_chars stops quietly at the first
    // character it cannot use.
    return ec == std::errc() && ptr == end;
}

using Setter = std::function<std::string(Options&, std::string_view)>;

// Builds a setter for a numeric option with both bounds included. The field pointer and bounds are
// captured by value because the setter stays in a static table long after this call has returned.
template <class T>
Setter Number(std::optional<T> Options::*field, T low, T high) {
    return [field, low, high](Options& o, std::string_view v) -> std::string {
        T value{};
        // Written so that NaN, which compares false with everything, is out of range too.
        if (!ParseNumber(v, value) || !(value >= low && value <= high)) {
            std::ostringstream range;
            range << "expects a number from " << low << " to " << high;
            return range.str();
        }
        // Reached only with a checked value, so a refused one leaves the optional as it was.
        o.*field = value;
        return {};
    };
}

// The empty check catches "--store=", which reaches the setter as a given but empty value. The
// text is copied, so Options does not depend on the argument's storage.
Setter Text(std::optional<std::string> Options::*field) {
    return [field](Options& o, std::string_view v) -> std::string {
        if (v.empty()) return "expects a path";
        o.*field = std::string(v);
        return {};
    };
}

// Built on the first call and shared afterwards. The range for --ship is only a coarse limit:
// ApplyGameState compares the number with the real ship count once the game state exists.
const std::map<std::string_view, Setter>& ValueOptions() {
    static const std::map<std::string_view, Setter> options = {
        {"--frames", Number<std::int64_t>(&Options::frames, 0, INT64_MAX)},
        {"--seconds", Number<double>(&Options::seconds, 0, 1e9)},
        {"--fps",
         [](Options& o, std::string_view v) -> std::string {
             float f = 0;
             if (!ParseNumber(v, f) || !(f >= 1 && f <= 1000)) return "expects 1 to 1000";
             o.fps = f;
             // Recorded apart from the rate because "--fps 60" equals the default, yet must still
             // turn off vsync when the window is opened.
             o.fpsGiven = true;
             return {};
         }},
        {"--seed", Number<std::uint32_t>(&Options::seed, 0, UINT32_MAX)},
        {"--store", Text(&Options::storePath)},
        {"--scene", Number<int>(&Options::scene, 0, 4)},
        {"--ship", Number<int>(&Options::ship, 0, 1000)},
        {"--level", Number<int>(&Options::level, 0, 59)},
        {"--quality", Number<int>(&Options::quality, 0, 2)},
        {"--storm", Number<float>(&Options::storm, 0.f, 1.f)},
        {"--time-of-day", Number<float>(&Options::timeOfDay, 0.f, 1.f)},
        {"--sky", Number<int>(&Options::sky, 0, 1)},
        {"--icebergs", Number<int>(&Options::icebergs, 0, 20)},
        {"--traffic", Number<int>(&Options::traffic, 0, 100)},
        {"--mines", Number<int>(&Options::mines, 0, 1000)},
        {"--dump", Text(&Options::dumpPath)},
        {"--screenshot", Text(&Options::screenshotPath)},
        {"--view", Number<int>(&Options::view, 0, 4)},
        {"--panel",
         [](Options& o, std::string_view v) -> std::string {
             if (!content::IsLevelPanel(v)) return "expects pause, complete or lost";
             o.panel = std::string(v);
             return {};
         }},
        {"--window",
         [](Options& o, std::string_view v) -> std::string {
             // For "1280x720" the x is at 4, giving 1280 and 720. The npos test has to come first:
             // npos + 1 wraps to 0, so a bare "800" would otherwise read as 800x800. Both sizes
             // are stored only after both have passed.
             const auto x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) ||
                 !ParseNumber(v.substr(x + 1), h) || w < 320 || h < 240 || w > 7680 || h > 4320) {
                 return "expects WIDTHxHEIGHT, 320x240 to 7680x4320";
             }
             o.windowWidth = w;
             o.windowHeight = h;
             return {};
         }},
    };
    return options;
}

const std::map<std::string_view, bool Options::*>& Flags() {
    static const std::map<std::string_view, bool Options::*> flags = {
        {"--headless", &Options::headless},   {"--departure", &Options::departure},
        {"--sandbox", &Options::sandbox},     {"--robot", &Options::robot},
        {"--deform-robot", &Options::deformRobot}, {"--overview", &Options::overview},
        {"--ads", &Options::ads},             {"--ocean-panel", &Options::oceanPanel},
        {"--help", &Options::help},
        {"-h", &Options::help},               {"--version", &Options::version},
    };
    return flags;
}

}  // namespace

// Expects the arguments without the program's name, since "trial" counts only as the very first
// one; later it is an unknown option. After an error the options hold whatever was set before it,
// so look at the error first. When a value option is repeated, the last one wins.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
    ParsedCommandLine result;
    std::size_t first = 0;
    if (!args.empty() && args[0] == "trial") {
        result.options.trial = true;
        first = 1;
    }
    for (std::size_t i = first; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool hasValue = false;
        // Splits at the first equals sign, so "--store=a=b" gives the path "a=b". The separate
        // hasValue tells "--store=" from "--store", which both leave the value empty.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        if (auto flag = Flags().find(arg); flag != Flags().end()) {
            if (hasValue) {
                result.error = std::string(arg) + " takes no value";
                return result;
            }
            result.options.*(flag->second) = true;
            continue;
        }
        auto option = ValueOptions().find(arg);
        if (option == ValueOptions().end()) {
            // Quotes the argument as typed, with any "=value" part, because arg may already have
            // been cut.
            result.error = "unknown option " + std::string(args[i]);
            return result;
        }
        if (!hasValue) {
            // "--store --headless" forgot the path: the next option is not it. A value that
            // really begins with "--" can still be given as "--store=--odd-name".
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                result.error = std::string(arg) + " needs a value";
                return result;
            }
            // Advancing i keeps the loop from reading the value as an option. Only a double dash
            // is refused above, so "--storm -1" takes "-1" and fails on its range instead.
            value = args[++i];
        }
        // For "--level 60" the message becomes: --level expects a number from 0 to 59 (got "60").
        if (std::string problem = option->second(result.options, value); !problem.empty()) {
            result.error = std::string(arg) + " " + problem + " (got \"" + std::string(value) + "\")";
            return result;
        }
    }
    return result;
}

// DOCKMASTER_VERSION must be a macro that expands to a string literal, as the two are joined at
// compile time.
std::string VersionText() { return "dockmaster " DOCKMASTER_VERSION; }

// The ranges and defaults here are written by hand, so a change to the option tables or to the
// defaults in Options needs the same change in this text.
std::string UsageText() {
    return R"(Usage: dockmaster [options]
       dockmaster trial [--ship N]

Take one ship at a time into or out of harbour.

Running
  --headless            no window, no sound: the virtual clock runs frame after frame
  --frames N            stop after N frames
  --seconds S           stop after S seconds (real time; virtual time when headless)
  --fps F               frames per second of the clock (default 60)
  --seed N              seed of the random generator (headless runs default to 1)
  --store PATH          settings and progress file
                        (default $XDG_DATA_HOME/dockmaster/settings.db,
                         else ~/.local/share/dockmaster/settings.db)
  --scene N             open scene N: 0 menu, 1 sea, 2 sandbox, 3 and 4 terrain
  --dump FILE           write one JSON line of the play state per second of game time
  --screenshot FILE     save the last frame as a PNG picture
  --overview            look straight down on the level from high above, ship and goal in
                        view (for pictures of a layout)
  --ads                 show adverts (plain local cards; off by default on the desktop)
  --ocean-panel         open the sea scene's ocean panel (the O key opens and closes it)
  --window WxH          the window's size in pixels (default 1280x720)
  --view N              the level's camera view: 0 orbit, 1 bridge, 2 and 3 the starboard
                        and port bridge wings, 4 the engine room (the steamships)
  --panel NAME          once the level runs, bring up its pause panel (pause), finish it
                        (complete) or lose the ship (lost), as play would (for pictures)

Game state (as the menu would choose; nothing is stored; the menu itself starts from the
stored settings)
  --ship N              ship, 0 to the number of ships - 1
  --level N             level 0 to 59; without --scene, starts it as a level button does
  --departure           departure levels instead of arrivals
  --sandbox             the sandbox: the chart editor, or with --level its working layout
  --robot               the game plays and chains levels by itself
  --deform-robot        hull-damage test mode, ship after ship backed into what lies
                        astern (without --level: the berth of departure level 6)
  --quality N           graphics quality 0 low, 1 medium, 2 high
  --storm X             storm strength 0 to 1
  --time-of-day X       day slider 0 to 1
  --sky N               sky 0 clear or 1 overcast
  --icebergs N          icebergs 0 to 20
  --traffic N           traffic ships
  --mines N             sea mines

Sea trial
  trial                 every ship (or the one --ship names), headless: full-ahead speed,
                        turning circle, stopping track, initial turning, the 10/10 and 20/20
                        zig-zags, and the largest roll in a storm of 0.5, one line each;
                        exits 1 when a ship misses the usual manoeuvrability criteria

  --help                this text
  --version             the program's version
)";
}

}  // namespace dm::app
