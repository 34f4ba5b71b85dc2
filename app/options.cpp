/*
 * Turns the command line into an AppOptions in one pass from left to right, and supplies the help
 * text and the default save folder. Each argument is compared with the known names, and options
 * that take a value fetch it through one shared helper. The first problem fills the result's
 * error, which ends the loop and makes ok() false. Options read before the problem stay set, so a
 * caller has to test ok() before using them.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>

namespace bw {

std::string usage_text() {
    return "usage: bridgeworks [options]\n"
           "  --headless             no window and no sound device; fixed-length frames\n"
           "  --scene NAME           start in scene NAME instead of build index 0\n"
           "  --frames N             run N frames, then exit\n"
           "  --script FILE          run a scenario script (implies --headless)\n"
           "  --data-dir DIR         folder of the save database\n"
           "  --assets DIR           use another assets folder (with its own build.json)\n"
           "  --screenshot FILE.png  after the frames, render and write the picture\n"
           "  --platform desktop|phone  which input branch the game takes\n"
           "  --fps N                window mode: at most N frames a second (default 60, with\n"
           "                         vsync where the driver honours it); 0: uncapped, no vsync,\n"
           "                         every frame drawn even when nothing changed\n"
           "  --shadows off|low|high shadow quality for this run (default: the saved setting)\n"
           "  --help                 this text\n";
}

// A variable that is set but empty counts as unset. XDG_DATA_HOME=/d gives /d/bridgeworks; with
// neither variable the folder is relative to the working directory.
std::string default_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/bridgeworks";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/bridgeworks";
    return ".bridgeworks";
}

OptionsResult parse_options(const std::vector<std::string>& args) {
    OptionsResult r;
    AppOptions& o = r.options;
    // Moves the caller's index onto the value, so the loop does not read it again as an option. On
    // null the error is already set and the index has not moved.
    auto value_of = [&](size_t& i, const std::string& name) -> const std::string* {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            r.error = name + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size() && r.ok(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // The pass goes on after this, and main tests ok() before help, so a bad option
            // further along gives its error instead of the usage text.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (auto v = value_of(i, a)) o.scene = *v;
        } else if (a == "--frames") {
            if (auto v = value_of(i, a)) {
                int n = -1;
                auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
                // from_chars stops at the first character that does not fit, so the end pointer is
                // checked too: "12x" yields 12 but is refused. A negative count is also refused,
                // which keeps -1 free to mean "until quit".
                if (ec != std::errc() || p != v->data() + v->size() || n < 0)
                    r.error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                else
                    o.frames = n;
            }
        } else if (a == "--script") {
            if (auto v = value_of(i, a)) {
                o.script = *v;
                // main derives the setup's headless flag from this one, so a scenario gets the
                // silent audio output without a separate --headless.
                o.headless = true;
            }
        } else if (a == "--data-dir") {
            if (auto v = value_of(i, a)) o.data_dir = *v;
        } else if (a == "--assets") {
            if (auto v = value_of(i, a)) o.assets_dir = *v;
        } else if (a == "--screenshot") {
            if (auto v = value_of(i, a)) {
                o.screenshot = *v;
                // The shortest name accepted has five characters, as in "a.png". The size test
                // comes first because for fewer than four characters size() - 4 would wrap round
                // and substr would throw.
                if (o.screenshot.size() < 5 ||
                    o.screenshot.substr(o.screenshot.size() - 4) != ".png")
                    r.error = "--screenshot needs a file name ending in .png";
            }
        } else if (a == "--platform") {
            if (auto v = value_of(i, a)) {
                if (*v == "desktop")
                    o.platform = Platform::desktop;
                else if (*v == "phone")
                    o.platform = Platform::phone;
                else
                    r.error = "--platform is desktop or phone, not \"" + *v + "\"";
            }
        } else if (a == "--fps") {
            if (auto v = value_of(i, a)) {
                int n = -1;
                auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
                // Both ends of the range are accepted; 0 passes as a real value because main reads
                // it as no pacing and no vsync.
                if (ec != std::errc() || p != v->data() + v->size() || n < 0 || n > 1000)
                    r.error =
                        "--fps needs a whole number of frames a second from 0 to 1000, not \"" +
                        *v + "\"";
                else
                    o.fps = n;
            }
        } else if (a == "--shadows") {
            if (auto v = value_of(i, a)) {
                if (*v == "off" || *v == "low" || *v == "high")
                    o.shadows = *v;
                else
                    r.error = "--shadows is off, low or high, not \"" + *v + "\"";
            }
        } else {
            r.error = "unknown option \"" + a + "\" (see --help)";
        }
    }
    return r;
}

}  // namespace bw
