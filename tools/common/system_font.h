// What the picture tools share for a font file named on their command line:
// it stands in for the system font while the tool draws.
#pragma once

#include "toolkit/font.h"

#include <memory>

namespace tools_common {

// The font of fileName is the system font for as long as this lives; a null
// fileName leaves the system font as it is. The old one comes back after.
class SystemFontFile {
  public:
    explicit SystemFontFile(const char* fileName) : saved(systemFont) {
        if (!fileName)
            return;
        font = std::make_unique<Font>(fileName);
        systemFont = font.get();
    }
    ~SystemFontFile() { systemFont = saved; }
    SystemFontFile(const SystemFontFile&) = delete;
    SystemFontFile& operator=(const SystemFontFile&) = delete;

  private:
    Font* saved;
    std::unique_ptr<Font> font;
};

} // namespace tools_common
