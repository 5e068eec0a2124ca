// Every cursor the game adds has a picture under its resource's name: each
// still cursor and its crossed twin, each frame 1 to 3 of the animated ones
// (and of their crossed twins but the wand's), and no picture for the names
// beside the list.
#include "frontend/host/cursor_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const stillCursors[] = {"touch", "target",  "atkspll", "fire", "firestm", "blast",
                                    "ice",   "lightng", "light",   "dark", "earth",   "acid",
                                    "spell", "icebrth", "firbrth", "path", "door",    "nice"};
const char* const animatedCursors[] = {"wand", "wice", "wfire", "wwall", "wpath", "wwtr", "wgras"};

TEST(CursorNames, EveryCursorOfTheListAndEachOfItsFramesHasAPicture) {
    std::vector<std::string> expected{"default", "wait"};
    for (const char* name : stillCursors) {
        expected.emplace_back(name);
        expected.push_back(std::string("x") + name);
    }
    for (const std::string name : animatedCursors)
        for (char frame : {'1', '2', '3'}) {
            expected.push_back(name + frame);
            if (name != "wand")
                expected.push_back("x" + name + frame);
        }
    const std::vector<std::string> names = gameCursorPictureNames();
    for (const std::string& name : expected)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(names.size(), expected.size());
}

TEST(CursorNames, TheNamesBesideTheListHaveNone) {
    const std::vector<std::string> names = gameCursorPictureNames();
    for (const std::string name : animatedCursors)
        for (const std::string& beside : {name, name + "0", name + "4", "x" + name})
            EXPECT_EQ(std::find(names.begin(), names.end(), beside), names.end()) << beside;
    for (const char* beside : {"xwand1", "xwand3", "xdefault", "xwait", "xxtouch"})
        EXPECT_EQ(std::find(names.begin(), names.end(), beside), names.end()) << beside;
}

} // namespace
