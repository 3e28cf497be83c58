// Shared by the marker plugins: loading the library (before any of its code
// is asked for) writes the file named by QS_PLUGIN_MARKER followed by the
// plugin's suffix, so a test sees whether a program mapped and ran it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

struct LoadMarker {
    explicit LoadMarker(const char* suffix) {
        const char* path = std::getenv("QS_PLUGIN_MARKER");
        if (!path) return;
        if (FILE* f = std::fopen((std::string(path) + suffix).c_str(), "w")) {
            std::fputs("loaded\n", f);
            std::fclose(f);
        }
    }
};
