// Fonts of xfonts-base turned into "FNT1" files with tools/bdf2fnt: the
// fixed 6x10 and the proportional ClearlyU 12. Tests skip when the font or
// pcf2bdf is missing (and fail under CI); they fail when the built bdf2fnt
// does not make the font.
#pragma once

#include "platform/tests/outside_programs.h"
#include "testing/built_tool.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace toolkit_test {

// The xfonts-base file of the font name.
inline std::string xfontsPcf(const std::string& name) {
    return "/usr/share/fonts/X11/misc/" + name + ".pcf.gz";
}

// The ".fon" file made from the xfonts-base font name (in the working
// folder); empty when it cannot be made.
inline std::string xfontsFon(const std::string& name) {
    const std::string pcfGz = xfontsPcf(name);
    const std::string fon = "xfonts-" + name + ".fon";
    if (std::filesystem::exists(fon))
        return fon;
    if (!std::filesystem::exists(pcfGz) || !outside_programs::pcf2bdf())
        return {};
    // Made under names of this process, then moved into place: tests run side by side.
    const std::string own = "xfonts-" + name + "." + std::to_string(::getpid());
    const std::string pcf = own + ".pcf", bdf = own + ".bdf", part = own + ".fon";
    const std::string command = "gunzip -c " + pcfGz + " > " + pcf + " && pcf2bdf -o " + bdf + " " + pcf +
                                " && '" + test_support::builtTool("bdf2fnt") + "' " + bdf + " " + part +
                                " > /dev/null && mv " + part + " " + fon;
    const bool made = std::system(command.c_str()) == 0;
    std::filesystem::remove(pcf);
    std::filesystem::remove(bdf);
    std::filesystem::remove(part);
    return made ? fon : std::string();
}

} // namespace toolkit_test

// Ends the running test unless the font's packages are installed: a skip, or
// under CI a failure.
#define REQUIRE_XFONTS(name)                                                                                 \
    REQUIRE_OUTSIDE_PROGRAM(std::filesystem::exists(toolkit_test::xfontsPcf(name)),                          \
                            toolkit_test::xfontsPcf(name) + " (xfonts-base)");                               \
    REQUIRE_OUTSIDE_PROGRAM(::outside_programs::pcf2bdf(), "pcf2bdf")

// path: the font name made by the built bdf2fnt; the test ends as
// REQUIRE_XFONTS says, or fails when the packages are there and no font came.
#define REQUIRE_FONT(path, name)                                                                             \
    REQUIRE_XFONTS(name);                                                                                    \
    const std::string path = toolkit_test::xfontsFon(name);                                                  \
    ASSERT_FALSE(path.empty()) << test_support::builtTool("bdf2fnt") << " did not make " << name
