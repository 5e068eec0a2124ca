// Matchers that compare kernel rects field by field and print them readably.
#pragma once

#include "graphics/rect.h"

#include <gmock/gmock.h>

namespace kernel_test {

// Gives tests matchers that check a rect's four edges for exact equality and, on a mismatch, print
// expected and actual values as {left, top, right, bottom}. RectIs takes the edges one by one.
MATCHER_P4(RectIs, left, top, right, bottom,
           "is {" + ::testing::PrintToString(left) + ", " + ::testing::PrintToString(top) + ", " +
               ::testing::PrintToString(right) + ", " + ::testing::PrintToString(bottom) + "}") {
    *result_listener << "which is {" << arg.left << ", " << arg.top << ", " << arg.right << ", " << arg.bottom
                     << "}";
    return arg.left == left && arg.top == top && arg.right == right && arg.bottom == bottom;
}

// Takes the expected values as one rect, which suits tables of cases. Two empty rects at different
// places don't match.
MATCHER_P(SameRect, expected,
          "is {" + ::testing::PrintToString(expected.left) + ", " + ::testing::PrintToString(expected.top) +
              ", " + ::testing::PrintToString(expected.right) + ", " +
              ::testing::PrintToString(expected.bottom) + "}") {
    *result_listener << "which is {" << arg.left << ", " << arg.top << ", " << arg.right << ", " << arg.bottom
                     << "}";
    return arg.left == expected.left && arg.top == expected.top && arg.right == expected.right &&
           arg.bottom == expected.bottom;
}

} // namespace kernel_test
