// The class registry: isKindOf along descriptor chains, unregistered classes
// answering their nearest registered base, and the registration order.
#include "toolkit/class_registry.h"

#include "toolkit/menu_classes.h"
#include "toolkit/row_column.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_composite.h"
#include "toolkit/vx_constraint.h"
#include "toolkit/vx_frame.h"
#include "toolkit/vx_label.h"
#include "toolkit/vx_shell.h"
#include "toolkit/vx_widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small tree shaped like the toolkit's: widget, composite, shell, plain
// shell, and a label beside the composite.
ClassDescriptor widgetClass{"VXWidget", 8, 0xffff, &TObject::descriptor};
// The last initialiser is the address of the base's descriptor. Followed from plainShellClass,
// these links pass shellClass, compositeClass and widgetClass and end at TObject::descriptor.
ClassDescriptor compositeClass{"VXComposite", 16, 0xffff, &widgetClass};
ClassDescriptor shellClass{"VXShell", 24, 0xffff, &compositeClass};
ClassDescriptor plainShellClass{"VXPlainShell", 24, 0xffff, &shellClass};
// Branches off at widgetClass, so a label shares the widget and root descriptors with the shells
// but not compositeClass.
ClassDescriptor labelClass{"VXLabel", 12, 0xffff, &widgetClass};

struct Widget : TObject {
    // The override is virtual, so the descriptor of the object's dynamic type is found even
    // through a TObject pointer, as in the table of cases below.
    const ClassDescriptor* getClass() const override { return &widgetClass; }
};
struct Composite : Widget {
    const ClassDescriptor* getClass() const override { return &compositeClass; }
};
struct Shell : Composite {
    const ClassDescriptor* getClass() const override { return &shellClass; }
};
struct PlainShell : Shell {
    const ClassDescriptor* getClass() const override { return &plainShellClass; }
};
struct Label : Widget {
    const ClassDescriptor* getClass() const override { return &labelClass; }
};
// A game widget without a descriptor of its own.
struct GamePanel : Composite {};

TEST(ClassRegistry, IsKindOfWalksTheBases) {
    const PlainShell plainShell;
    const Label label;
    const GamePanel panel;
    const TObject root;
    // Each row asks whether the descriptor lies on the object's chain, the object's own class
    // included. The label's chain is labelClass, widgetClass, TObject::descriptor; compositeClass
    // is not on it, so that answer is false.
    struct {
        const TObject* object;
        const ClassDescriptor* descriptor;
        bool expected;
    } const cases[] = {
        {&plainShell, &compositeClass, true},
        {&plainShell, &plainShellClass, true},
        {&label, &compositeClass, false},
        {&label, &TObject::descriptor, true},
        {&plainShell, &TObject::descriptor, true},
        {&panel, &compositeClass, true},
        {&panel, &shellClass, false},
        {&root, &widgetClass, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isKindOf(c.object, c.descriptor), c.expected)
            << c.object->getClass()->name << " kind of " << c.descriptor->name;
    // GamePanel inherits Composite's getClass, so the registry cannot tell it from a Composite: it
    // is a kind of compositeClass but not of shellClass.
    EXPECT_EQ(panel.getClass(), &compositeClass) << "an unregistered class answers its registered base";
}

TEST(ClassRegistry, EveryToolkitClassNamesItselfAndItsBase) {
    struct Row {
        const ClassDescriptor* descriptor;
        const char* name;
        const char* base;
    };
    // The toolkit's rows of the registered classes, in order.
    const Row rows[] = {
        {&TObject::descriptor, "TObject", nullptr},
        {&VXWidget::descriptor, "VXWidget", "TObject"},
        {&VXComposite::descriptor, "VXComposite", "VXWidget"},
        {&VXLabel::descriptor, "VXLabel", "VXWidget"},
        {&VXShell::descriptor, "VXShell", "VXComposite"},
        {&VXPlainShell::descriptor, "VXPlainShell", "VXShell"},
        {&VXDialogShell::descriptor, "VXDialogShell", "VXShell"},
        {&VXApplicationShell::descriptor, "VXApplicationShell", "VXShell"},
        {&VXTitleShell::descriptor, "VXTitleShell", "VXShell"},
        {&VXConstraint::descriptor, "VXConstraint", "VXComposite"},
        {&VXBulletinBoard::descriptor, "VXBulletinBoard", "VXConstraint"},
        {&VXRowColumn::descriptor, "VXRowColumn", "VXConstraint"},
        {&VXRadioBox::descriptor, "VXRadioBox", "VXRowColumn"},
        {&VXCheckBox::descriptor, "VXCheckBox", "VXRowColumn"},
        {&VXFrame::descriptor, "VXFrame", "VXComposite"},
        {&VXPane::descriptor, "VXPane", "VXConstraint"},
        {&VXBorder::descriptor, "VXBorder", "VXConstraint"},
        {&VXShadowBorder::descriptor, "VXShadowBorder", "VXConstraint"},
        {&VXCascadeButton::descriptor, "VXCascadeButton", "VXWidget"},
        {&VXMenu::descriptor, "VXMenu", "VXRowColumn"},
        {&VXMenuBar::descriptor, "VXMenuBar", "VXMenu"},
        {&VXPulldownMenu::descriptor, "VXPulldownMenu", "VXMenu"},
        {&VXMenuShell::descriptor, "VXMenuShell", "VXShell"},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(row.descriptor->name, row.name);
        EXPECT_EQ(row.descriptor->tag, 0xffffu) << row.name;
        if (row.base) {
            // An ASSERT rather than an EXPECT, because the next line reads through the pointer and
            // must not run when it is null.
            ASSERT_NE(row.descriptor->base, nullptr) << row.name;
            EXPECT_STREQ(row.descriptor->base->name, row.base) << row.name;
        } else {
            EXPECT_EQ(row.descriptor->base, nullptr) << row.name;
        }
    }
}

TEST(ClassRegistry, ChainStartsAtTheLastRegisteredAndVisitsEachOnce) {
    // The registry is global. It is emptied first so that the chain read below holds only what
    // this test registers.
    resetClassRegistry();
    EXPECT_EQ(classRegistryHead(), nullptr);
    // labelClass comes before its own base, and widgetClass comes twice, to show that the order
    // given is the order kept and that a repeat is ignored.
    registerClassesInOrder({&labelClass, &TObject::descriptor, &widgetClass, &compositeClass, &shellClass,
                            &plainShellClass, &widgetClass});
    std::vector<std::string> chain;
    // The links are fields of the descriptors themselves. If the repeated widgetClass were put at
    // the head again, its next would lead back to itself through the others and this loop would
    // not end.
    for (const ClassDescriptor* walk = classRegistryHead(); walk; walk = walk->next)
        chain.emplace_back(walk->name);
    // Each new class goes to the head, so the walk reads the registrations backwards. VXLabel,
    // registered first, comes last, which also shows that registering it did not bring in its base
    // ahead of time.
    EXPECT_EQ(chain, (std::vector<std::string>{"VXPlainShell", "VXShell", "VXComposite", "VXWidget",
                                               "TObject", "VXLabel"}));
    EXPECT_EQ(TObject::descriptor.tag, 0xffffu);
    // Leaves the global registry empty, so that no later test in this program finds these local
    // descriptors in it.
    resetClassRegistry();
}

} // namespace
