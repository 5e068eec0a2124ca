// The class registry as the game starts it: the map's MoveHex, offered
// before the application is made, heads the toolkit's fixed order.
#include "map/move_hex.h"
#include "toolkit/class_registry.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MapClassChain, TheStartUpRegistersMoveHexFirstAndTheToolkitsClassesAfterIt) {
    resetClassRegistry();
    offerMapClasses();
    offerMapClasses();
    {
        toolkit_test::ToolkitScreen screen;
        std::vector<std::string> chain;
        for (const ClassDescriptor* walk = classRegistryHead(); walk; walk = walk->next)
            chain.emplace_back(walk->name);
        // Last registered first: all 24.
        const std::vector<std::string> expected{
            "VXMenuShell",        "VXPulldownMenu", "VXMenuBar",       "VXMenu",       "VXCascadeButton",
            "VXShadowBorder",     "VXBorder",       "VXPane",          "VXFrame",      "VXCheckBox",
            "VXRadioBox",         "VXRowColumn",    "VXBulletinBoard", "VXConstraint", "VXTitleShell",
            "VXApplicationShell", "VXDialogShell",  "VXPlainShell",    "VXShell",      "VXComposite",
            "VXWidget",           "TObject",        "VXLabel",         "MoveHex"};
        EXPECT_EQ(chain, expected);
    }
    // Later tests start from an empty chain.
    resetClassRegistry();
}

} // namespace
