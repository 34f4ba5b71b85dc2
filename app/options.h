// Command line of the bridgeworks executable.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace bw {

struct AppOptions {
    bool headless = false;
    std::string scene;       // start scene (name); empty: build index 0
    int frames = -1;         // frames to run; -1: until quit
    std::string data_dir;    // empty: the default (XDG data folder, or fresh for scripts)
    std::string assets_dir;  // empty: the game's assets folder
    std::string script;      // scenario to run (implies headless)
    std::string screenshot;  // PNG written after the frames
    Platform platform = Platform::desktop;
    int fps = 60;         // window frame rate cap; 0: uncapped and no vsync
    std::string shadows;  // shadow quality for this run (off, low, high); empty: the saved one
    bool help = false;
};

struct OptionsResult {
    AppOptions options;
    std::string error;  // one line when the command line is bad
    bool ok() const { return error.empty(); }
};

OptionsResult parse_options(const std::vector<std::string>& args);
std::string usage_text();

/// The default save folder: $XDG_DATA_HOME/bridgeworks or ~/.local/share/bridgeworks.
std::string default_data_dir();

}  // namespace bw
