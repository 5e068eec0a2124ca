// The class registry: a chain of static descriptors built at start-up.
#include "toolkit/class_registry.h"

#include <algorithm>
#include <vector>

namespace {

const ClassDescriptor* registryHead = nullptr;

// Compares addresses, not names, and follows next from the head.
bool registered(const ClassDescriptor* descriptor) {
    for (const ClassDescriptor* walk = registryHead; walk; walk = walk->next)
        if (walk == descriptor)
            return true;
    return false;
}

// A function static is built on first use, so a class can be offered during another file's static
// initialisation.
std::vector<ClassDescriptor*>& leadingClasses() {
    static std::vector<ClassDescriptor*> offered;
    return offered;
}

} // namespace

ClassDescriptor TObject::descriptor{"TObject", sizeof(TObject), 0xffff, nullptr};

const ClassDescriptor* TObject::getClass() const {
    return &descriptor;
}

// Does not look for duplicates. Linking A, then B, then A again would point A at B and B at A, and
// a walk of the chain would never end; registerClassesInOrder checks first.
ClassRegistrar* registerClass(ClassRegistrar* registrar, ClassDescriptor* descriptor) {
    descriptor->next = registryHead;
    registryHead = descriptor;
    return registrar;
}

void registerClassesInOrder(std::initializer_list<ClassDescriptor*> descriptors) {
    static ClassRegistrar registrar;
    for (ClassDescriptor* descriptor : descriptors)
        if (!registered(descriptor))
            registerClass(&registrar, descriptor);
}

void offerLeadingClass(ClassDescriptor* descriptor) {
    std::vector<ClassDescriptor*>& offered = leadingClasses();
    if (std::find(offered.begin(), offered.end(), descriptor) == offered.end())
        offered.push_back(descriptor);
}

// The offers are kept, so they can be registered again after a reset; without one, a repeated call
// adds nothing.
void registerLeadingClasses() {
    for (ClassDescriptor* descriptor : leadingClasses())
        registerClassesInOrder({descriptor});
}

const ClassDescriptor* classRegistryHead() {
    return registryHead;
}

// Old next links do no harm: walks start at the null head, and registerClass overwrites next.
void resetClassRegistry() {
    registryHead = nullptr;
}

// Follows base, not next, so the answer does not depend on registration. The object must not be
// null.
bool isKindOf(const TObject* object, const ClassDescriptor* descriptor) {
    for (const ClassDescriptor* walk = object->getClass(); walk; walk = walk->base)
        if (walk == descriptor)
            return true;
    return false;
}
