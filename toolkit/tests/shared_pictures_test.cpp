// The shared picture list: one load per record, the 22nd distinct request
// dropping the oldest while a holder still draws it, and the release.
#include "toolkit/shared_pictures.h"

#include "graphics/pen.h"
#include "graphics/tests/canvas_fixture.h"
#include "toolkit/screen.h"
#include "toolkit/tests/picture_fixture.h"

#include <gtest/gtest.h>

namespace {

using kernel_test::Canvas;
using toolkit_test::PictureArchive;
using toolkit_test::soundRecord;

// Requests pictures from an archive of 25 records, more than the 21 the shared list holds, and
// checks which are still listed. A request fills a holder, a counted reference, so comparing
// holders shows whether two requests got the same picture, and a use count of 1 shows that the
// list has let go. The list lives outside the fixture, so TearDown empties it before the archive
// goes and before the next test counts entries.
class SharedPictures : public StartedKernel {
  protected:
    void SetUp() override {
        StartedKernel::SetUp();
        toolkitScreenPort = theGrafPort;
        for (uint16_t id = 1; id <= 25; ++id)
            archive.put(id, soundRecord(3, 2, 24, id));
        archive.open();
    }
    void TearDown() override {
        releaseSharedPictures();
        toolkitScreenPort = nullptr;
    }
    PictureArchive archive;
};

TEST_F(SharedPictures, TheSameRecordIsLoadedOnce) {
    PictureHolder first, second;
    sharedPicture(first, archive.file.get(), archive.handle, 4);
    sharedPicture(second, archive.file.get(), archive.handle, 4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(sharedPictureCount(), 1);
    EXPECT_EQ(first->width(), 3);
    PictureHolder missing;
    // Record 200 is not among 1 to 25. The holder is filled all the same, and the entry takes a
    // place in the list, so the count goes from 1 to 2.
    sharedPicture(missing, archive.file.get(), archive.handle, 200);
    EXPECT_EQ(missing->width(), 0) << "a missing record is listed as a picture without pixels";
    EXPECT_EQ(sharedPictureCount(), 2);
}

TEST_F(SharedPictures, TheTwentySecondDropsTheOldestWhileItsHolderStillDrawsIt) {
    PictureHolder oldest;
    sharedPicture(oldest, archive.file.get(), archive.handle, 1);
    // The inner holder dies on each turn, leaving ids 2 to 21 referenced by the list alone. With
    // record 1 that makes 21 entries, a full list.
    for (uint16_t id = 2; id <= 21; ++id) {
        PictureHolder holder;
        sharedPicture(holder, archive.file.get(), archive.handle, id);
    }
    EXPECT_EQ(sharedPictureCount(), 21);
    EXPECT_GT(oldest.use_count(), 1) << "still listed";
    PictureHolder newest;
    sharedPicture(newest, archive.file.get(), archive.handle, 22);
    EXPECT_EQ(sharedPictureCount(), 21);
    EXPECT_EQ(oldest.use_count(), 1) << "dropped from the list, kept by its holder";

    Canvas canvas(4, 4, 24);
    canvas.makeCurrent();
    BlitForeColor(0x010101);
    drawSharedPicture(oldest, 0, 0);
    const uint8_t* first = oldest->pixels().pixelAddress(0, 0);
    // The three bytes are joined lowest first: 0x10, 0x20, 0x30 would give 0x302010.
    EXPECT_EQ(canvas.at(0, 0), uint32_t(first[0] | first[1] << 8 | first[2] << 16));

    PictureHolder again;
    sharedPicture(again, archive.file.get(), archive.handle, 1);
    // The old picture is still held here, so its address cannot be reused and the comparison is
    // sound.
    EXPECT_NE(again, oldest) << "loaded anew after being dropped";
}

TEST_F(SharedPictures, ReleaseEmptiesTheListAndLeavesHoldersTheirPictures) {
    PictureHolder holder;
    sharedPicture(holder, archive.file.get(), archive.handle, 3);
    releaseSharedPictures();
    releaseSharedPlainPictures();
    EXPECT_EQ(sharedPictureCount(), 0);
    EXPECT_EQ(holder->width(), 3);
}

TEST_F(SharedPictures, TheSameHandleInAnotherArchiveIsAnotherPicture) {
    PictureArchive other("DOBS", "other");
    other.put(4, soundRecord(5, 5, 24, 9));
    other.open();
    PictureHolder here, there;
    sharedPicture(here, archive.file.get(), archive.handle, 4);
    sharedPicture(there, other.file.get(), other.handle, 4);
    // The handles are equal, so the handle alone cannot tell the two pictures apart: the file has
    // to count too.
    EXPECT_EQ(archive.handle, other.handle);
    EXPECT_NE(here, there);
    EXPECT_EQ(there->width(), 5);
}

} // namespace
