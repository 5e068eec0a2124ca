// Tests that compare with an outside program (ImageMagick, Pillow, gifsicle,
// ffmpeg, pcf2bdf, lame, mpg123): skipped where the program is missing, but failed under CI
// (CI=true), where scripts/install-deps installs every one of them, so that a
// missing install step cannot pass unseen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <sys/wait.h>

namespace outside_programs {

inline bool underCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

inline bool shellSucceeds(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool commandExists(const std::string& name) {
    return shellSucceeds("command -v '" + name + "'");
}

// Whether check succeeds, asked once per test binary.
inline bool installed(const std::string& check) {
    static std::map<std::string, bool> known;
    auto found = known.find(check);
    if (found == known.end())
        found = known.emplace(check, shellSucceeds(check)).first;
    return found->second;
}

// The programs as the tests call them.
inline bool imageMagick() {
    return installed("command -v convert-im6.q16");
}
inline bool pillow() {
    return installed("/usr/bin/python3 -c 'import PIL'");
}
inline bool gifsicle() {
    return installed("command -v gifsicle");
}
inline bool ffmpeg() {
    return installed("command -v ffmpeg");
}
inline bool pcf2bdf() {
    return installed("command -v pcf2bdf");
}
inline bool lame() {
    return installed("command -v lame");
}
inline bool mpg123() {
    return installed("command -v mpg123");
}

} // namespace outside_programs

// Ends the running test unless available holds: a skip, or under CI a failure.
// name says what is missing.
#define REQUIRE_OUTSIDE_PROGRAM(available, name)                                                             \
    do {                                                                                                     \
        if (!(available)) {                                                                                  \
            if (::outside_programs::underCi())                                                               \
                FAIL() << name << " is missing under CI (scripts/install-deps installs it)";                 \
            else                                                                                             \
                GTEST_SKIP() << name << " is not installed";                                                 \
        }                                                                                                    \
    } while (false)
#define REQUIRE_IMAGEMAGICK() REQUIRE_OUTSIDE_PROGRAM(::outside_programs::imageMagick(), "convert-im6.q16")
#define REQUIRE_PILLOW() REQUIRE_OUTSIDE_PROGRAM(::outside_programs::pillow(), "/usr/bin/python3 with PIL")
#define REQUIRE_GIFSICLE() REQUIRE_OUTSIDE_PROGRAM(::outside_programs::gifsicle(), "gifsicle")
#define REQUIRE_FFMPEG() REQUIRE_OUTSIDE_PROGRAM(::outside_programs::ffmpeg(), "ffmpeg")
#define REQUIRE_LAME() REQUIRE_OUTSIDE_PROGRAM(::outside_programs::lame(), "lame")
#define REQUIRE_MPG123() REQUIRE_OUTSIDE_PROGRAM(::outside_programs::mpg123(), "mpg123")
