// Fonts of xfonts-base turned into "FNT1" files with tools/bdf2fnt: the
// fixed 6x10 and the proportional ClearlyU 12. Tests skip when the fonts or
// pcf2bdf are missing.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace toolkit_test {

// The ".fon" file made from the xfonts-base font name (in the working
// folder); empty when it cannot be made.
inline std::string xfontsFon(const std::string& name) {
    const std::string pcfGz = "/usr/share/fonts/X11/misc/" + name + ".pcf.gz";
    const std::string fon = "xfonts-" + name + ".fon";
    if (std::filesystem::exists(fon))
        return fon;
    if (!std::filesystem::exists(pcfGz) || std::system("command -v pcf2bdf > /dev/null 2>&1") != 0)
        return {};
    const char* bin = std::getenv("CLIENT_BIN_DIR");
    const std::string tool = std::string(bin ? bin : ".") + "/bdf2fnt";
    // Made under names of this process, then moved into place: tests run side by side.
    const std::string own = "xfonts-" + name + "." + std::to_string(::getpid());
    const std::string pcf = own + ".pcf", bdf = own + ".bdf", part = own + ".fon";
    const std::string command = "gunzip -c " + pcfGz + " > " + pcf + " && pcf2bdf -o " + bdf + " " + pcf +
                                " && '" + tool + "' " + bdf + " " + part + " > /dev/null && mv " + part +
                                " " + fon;
    const bool made = std::system(command.c_str()) == 0;
    std::filesystem::remove(pcf);
    std::filesystem::remove(bdf);
    std::filesystem::remove(part);
    return made ? fon : std::string();
}

} // namespace toolkit_test

#define REQUIRE_FONT(path, name)                                                                             \
    const std::string path = toolkit_test::xfontsFon(name);                                                  \
    if (path.empty())                                                                                        \
    GTEST_SKIP() << "needs xfonts-base and pcf2bdf for " << name
