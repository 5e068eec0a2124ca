// Fuzz target: arbitrary bytes as a picture record of an archive, read by
// Picture::fromResource, reloaded, streamed by LazyPicture and drawn into a
// small screen.
#include "resources/fuzz/fuzz_support.h"
#include "resources/resource_file.h"
#include "toolkit/picture.h"
#include "toolkit/screen.h"

#include <unistd.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<ResourceFile> archive;
int32_t handle = -1;
constexpr uint16_t fuzzedId = 1;
constexpr uint16_t soundId = 2;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::startKernel();
    toolkitScreenPort = theGrafPort;
    const std::string base = "fuzz-pictures-" + std::to_string(::getpid());
    std::remove((base + ".dat").c_str());
    std::remove((base + ".ndx").c_str());
    archive = std::make_unique<ResourceFile>(base, ArchiveAccess::writable);
    handle = archive->addType("DOBS");
    // A sound 2 x 2 record at 24 bits for the reload to start from.
    uint8_t sound[14 + 12] = {0, 0, 2, 0, 2, 0, 0, 0, 6, 0, 24, 0, 1, 0};
    archive->writeRecord(soundId, sound, sizeof sound, handle, WriteMode::replaceExisting, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20) || archive->writeRecord(fuzzedId, data, static_cast<uint32_t>(size), handle,
                                                  WriteMode::replaceExisting, 0) < 0)
        return 0;
    std::unique_ptr<Picture> picture(Picture::fromResource(archive.get(), handle, fuzzedId));
    picture->drawAt(-3, 5);
    Picture reloaded(archive.get(), handle, soundId);
    reloaded.load(archive.get(), handle, fuzzedId);
    reloaded.drawAt(10, 10);
    LazyPicture lazy(archive.get(), handle, fuzzedId, 5);
    lazy.drawAt(1, 1);
    Pixmap part = lazy.subPicture({0, 0, 9, 9});
    part.free();
    return 0;
}
