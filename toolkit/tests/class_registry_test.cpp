// The class registry: isKindOf along descriptor chains, unregistered classes
// answering their nearest registered base, and the registration order.
#include "toolkit/class_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small tree shaped like the toolkit's: widget, composite, shell, plain
// shell, and a label beside the composite.
ClassDescriptor widgetClass{"VXWidget", 8, 0xffff, &TObject::descriptor};
ClassDescriptor compositeClass{"VXComposite", 16, 0xffff, &widgetClass};
ClassDescriptor shellClass{"VXShell", 24, 0xffff, &compositeClass};
ClassDescriptor plainShellClass{"VXPlainShell", 24, 0xffff, &shellClass};
ClassDescriptor labelClass{"VXLabel", 12, 0xffff, &widgetClass};

struct Widget : TObject {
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
    EXPECT_EQ(panel.getClass(), &compositeClass) << "an unregistered class answers its registered base";
}

TEST(ClassRegistry, ChainStartsAtTheLastRegisteredAndVisitsEachOnce) {
    resetClassRegistry();
    EXPECT_EQ(classRegistryHead(), nullptr);
    registerClassesInOrder({&labelClass, &TObject::descriptor, &widgetClass, &compositeClass, &shellClass,
                            &plainShellClass, &widgetClass});
    std::vector<std::string> chain;
    for (const ClassDescriptor* walk = classRegistryHead(); walk; walk = walk->next)
        chain.emplace_back(walk->name);
    EXPECT_EQ(chain, (std::vector<std::string>{"VXPlainShell", "VXShell", "VXComposite", "VXWidget",
                                               "TObject", "VXLabel"}));
    EXPECT_EQ(TObject::descriptor.tag, 0xffffu);
    resetClassRegistry();
}

} // namespace
