// Script files held in memory for the scenario targets' `include` lines, so that a fuzzed
// script reaches every way an include goes (in place, nested, a bad line inside, missing,
// a cycle, too deep) without reading the disk. The fuzzed script itself is "fuzz.scn".
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "testing/scenario_parser.h"

namespace bw::fuzz {

inline bw::scenario::ScriptReader script_files(std::string_view script) {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> f = {
            {"part.inc",
             "load Small\nexpect text /Canvas/Status \"calls: 0\"\nclick /Canvas/Ping\n"},
            {"parts/keys.inc", "key down escape\nframe\ninclude ../part.inc\nkey up escape\n"},
            {"bad.inc", "frame x\ninclude part.inc\ninclude nowhere.inc\nexpect scene\n"},
            {"loop.inc", "include loop.inc\n"},
        };
        // n0.inc includes n1.inc and so on: from n0 that is one file too deep.
        for (int i = 0; i < 9; ++i)
            f["n" + std::to_string(i) + ".inc"] = "include n" + std::to_string(i + 1) + ".inc\n";
        f["n9.inc"] = "frame 2\n";
        return f;
    }();
    return [script = std::string(script)](const std::filesystem::path& path, std::string& text,
                                          std::string& error) {
        if (path == "fuzz.scn") {
            text = script;
            return true;
        }
        auto it = files.find(path.string());
        if (it == files.end()) {
            error = path.string() + ": no such file";
            return false;
        }
        text = it->second;
        return true;
    };
}

}  // namespace bw::fuzz
