// The disc locator: finds the game's disc among the CD-ROM drives by its
// volume label ("VolumeName" of the game's section) and gives the game's
// folder on it ("VolumeHome"). Linux runs the game from its folder, so the
// machine's drive list is empty; tests hand in drives of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The CD-ROM drives of the machine, as the locator asks for them.
class CdDriveSource {
  public:
    virtual ~CdDriveSource() = default;
    // The roots of the CD-ROM drives ("D:\") in the system's order; nothing
    // when the system's drive list is unavailable.
    virtual std::vector<std::string> driveRoots() = 0;
    // The label of the disc in the drive, or nothing when no disc is in it.
    virtual std::optional<std::string> volumeLabel(const std::string& root) = 0;
};

// Tests: the drives to use (null: the machine's, of which Linux has none).
void setCdDriveSource(CdDriveSource* source);

// The roots as consecutive zero-terminated texts and one more zero (when any),
// within size bytes: the count, 0 when there is none, -1 when they do not fit.
int32_t BXIListCDDrives(char* buffer, int32_t size);
// 1 and the root of the first drive holding the disc labelled "VolumeName"
// (cut to size bytes), else 0.
int32_t BXIFindVolumeDrive(const char* section, char* drive, int32_t size);
// 1 and the root followed by "VolumeHome" (missing: empty), 0 when no drive
// holds the disc, -1 when the path with its zero exceeds size bytes (the
// buffer then stays as it was).
int32_t BXIFindVolume(const char* section, char* buffer, int32_t size);
