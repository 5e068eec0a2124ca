// The credits animation's frames, read from the game archive at a running offset.
#include "resources/credits_frame.h"

#include "resources/codec_file.h"
#include "resources/record_types.h"

// Steps through the credits record one frame per call, with this offset as the state carried
// between calls. The caller places it on a frame first; readCreditsFrame then seeks there, checks
// the header and the record's bounds, reads the body into a heap buffer and passes it to
// flicDecodeFrame. Offsets are counted from the archive's start, not from the record's.
int64_t creditsFrameOffset = 0;

namespace {

constexpr const char* creditsTag = "CRDT";

} // namespace

int64_t creditsOffsetOf(uint32_t fileOffset) {
    if (!gameArchive)
        return fileOffset;
    return int64_t{gameArchive->dataOffsetByTag(creditsRecordId, creditsTag)} + fileOffset;
}

int32_t readCreditsFrame(flicFile* flic, flicScreen* screen) {
    ResourceFile* archive = gameArchive.get();
    if (!archive)
        return flicUnspecifiedError;
    // A frame must lie inside the record; an absent record holds none.
    const int64_t recordSize = archive->locateByTag(creditsRecordId, creditsTag);
    const int64_t recordStart = archive->dataOffsetByTag(creditsRecordId, creditsTag);
    const int64_t offset = creditsFrameOffset;
    const int64_t sought = archive->seek(offset, 0);
    if (sought < 0)
        return static_cast<int32_t>(sought);
    uint8_t bytes[flicFrameHeaderSize];
    const int32_t got = archive->read(bytes, sizeof bytes);
    if (got < 0)
        return got;
    flicFrameHeader frame;
    if (!flicReadCheckedFrameHeader(bytes, got, &frame) || offset < recordStart ||
        offset + frame.size > recordStart + recordSize)
        return flicBadFrame;

    // Moved before the body is read, so an empty body, a failed allocation or a failed read still
    // leaves the next call at the following frame.
    creditsFrameOffset = offset + frame.size;
    const uint32_t bodySize = frame.size - flicFrameHeaderSize;
    if (bodySize == 0)
        return flicFrameSkipped;
    std::unique_ptr<uint8_t[]> body = codecBuffer(bodySize);
    if (!body)
        return flicFrameSkipped;
    const int32_t bodyRead = archive->read(body.get(), bodySize);
    if (bodyRead < 0)
        return bodyRead;
    frame.size = static_cast<uint32_t>(flicFrameHeaderSize + bodyRead);
    return flicDecodeFrame(flic, &frame, body.get(), screen);
}
