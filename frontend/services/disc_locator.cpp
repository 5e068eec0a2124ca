// Disc locator over the drive source.
#include "frontend/services/disc_locator.h"

#include "frontend/services/process_exit.h"
#include "frontend/services/registry_settings.h"

#include <cstring>

namespace {

// Linux has no game discs to look for.
class NoDrives final : public CdDriveSource {
  public:
    std::vector<std::string> driveRoots() override { return {}; }
    std::optional<std::string> volumeLabel(const std::string&) override { return std::nullopt; }
};

NoDrives machineDrives;
// Borrowed, not owned: a source that is handed in must live until another replaces it.
CdDriveSource* drives = &machineDrives;

constexpr int32_t driveListSize = 255;
constexpr int32_t driveRootSize = 25;

} // namespace

void setCdDriveSource(CdDriveSource* source) {
    drives = source ? source : &machineDrives;
}

int32_t BXIListCDDrives(char* buffer, int32_t size) {
    traceServiceDuringShutdown("BXIListCDDrives()");
    if (!buffer || size <= 0)
        return 0;
    std::memset(buffer, 0, static_cast<size_t>(size));
    int32_t used = 0;
    int32_t count = 0;
    for (const std::string& root : drives->driveRoots()) {
        const auto length = static_cast<int32_t>(root.size());
        // One byte is for the root's own zero, and >= keeps another for the zero that ends the
        // list. "D:\" takes 4 bytes, so size 5 holds it and size 4 gives -1.
        if (used + length + 1 >= size) {
            buffer[size - 1] = 0;
            return -1;
        }
        std::memcpy(buffer + used, root.c_str(), root.size() + 1);
        used += length + 1;
        ++count;
    }
    // The closing zero is already there: the buffer was cleared and used < size.
    return count;
}

int32_t BXIFindVolumeDrive(const char* section, char* drive, int32_t size) {
    traceServiceDuringShutdown("BXIFindVolumeDrive()");
    char list[driveListSize];
    // A list that does not fit (-1) ends the search just as an empty one does.
    if (BXIListCDDrives(list, driveListSize) <= 0)
        return 0;
    char wanted[registryBufferSize];
    if (BXIGetRegStr(section, "VolumeName", wanted) != 0)
        return 0;
    // Steps over each root and its zero; the empty text after the last root ends the loop.
    for (const char* root = list; *root; root += std::strlen(root) + 1) {
        std::optional<std::string> label = drives->volumeLabel(root);
        // The label must match exactly, including letter case; a drive without a disc is passed
        // over.
        if (!label || *label != wanted)
            continue;
        // With a null drive the caller still learns from the 1 that the disc is present.
        if (drive && size > 0) {
            std::strncpy(drive, root, static_cast<size_t>(size) - 1);
            drive[size - 1] = 0;
        }
        return 1;
    }
    return 0;
}

int32_t BXIFindVolume(const char* section, char* buffer, int32_t size) {
    traceServiceDuringShutdown("BXIFindVolume()");
    char folder[registryBufferSize];
    // A missing folder is no failure: the answer is then the root alone.
    if (BXIGetRegStr(section, "VolumeHome", folder) != 0)
        folder[0] = 0;
    char root[driveRootSize];
    if (BXIFindVolumeDrive(section, root, driveRootSize) <= 0)
        return 0;
    // "D:\" with "GAME" needs 3 + 4 + 1 = 8 bytes. The check comes before any copying, and a
    // negative size counts as 0 instead of turning into a huge size_t.
    const size_t needed = std::strlen(root) + std::strlen(folder) + 1;
    if (!buffer || needed > static_cast<size_t>(size > 0 ? size : 0))
        return -1;
    std::strcpy(buffer, root);
    std::strcat(buffer, folder);
    return 1;
}
