// The toolkit's run-time class identification: one descriptor per registered
// class, the registry chain and isKindOf, without the language's type
// information.
#pragma once

#include <cstdint>
#include <initializer_list>

struct ClassDescriptor {
    const char* name;
    uint32_t instanceSize;
    uint32_t tag = 0xffff; // read by nothing
    const ClassDescriptor* base;
    const ClassDescriptor* next = nullptr; // registered before this one
};

// The root class. A registered class overrides getClass to answer its own
// descriptor; an unregistered one answers its nearest registered base's.
class TObject {
  public:
    virtual const ClassDescriptor* getClass() const;
    virtual ~TObject() = default;

    static ClassDescriptor descriptor;
};

// The one-byte registrar object of a class.
struct ClassRegistrar {
    uint8_t unused = 0;
};

// Links the descriptor at the head of the registry chain; answers the registrar.
ClassRegistrar* registerClass(ClassRegistrar* registrar, ClassDescriptor* descriptor);
// Registers the descriptors in the order given, each once (a descriptor
// already in the chain is skipped). The toolkit's start-up registers, before
// anything else runs, in the system's fixed order: MoveHex (offered by the
// map), VXLabel, TObject, VXWidget, VXComposite, VXShell, VXPlainShell,
// VXDialogShell, VXApplicationShell, VXTitleShell, VXConstraint,
// VXBulletinBoard, VXRowColumn, VXRadioBox, VXCheckBox, VXFrame, VXPane,
// VXBorder, VXShadowBorder, VXCascadeButton, VXMenu, VXMenuBar,
// VXPulldownMenu, VXMenuShell: 24 in all. Descriptors are
// constant-initialised, so their names, sizes and bases are set before any
// code runs, whatever the order of the files.
void registerClassesInOrder(std::initializer_list<ClassDescriptor*> descriptors);
// A class of a higher layer that the toolkit's start-up registers ahead of
// its own, as the system's order asks of the map view's MoveHex. Offered
// before the application is made; a descriptor offered twice is kept once.
void offerLeadingClass(ClassDescriptor* descriptor);
// Registers the offered classes in the order offered.
void registerLeadingClasses();
// The descriptor registered last; null before any registration.
const ClassDescriptor* classRegistryHead();
// Tests: an empty registry (descriptors keep their next links until registered again).
void resetClassRegistry();

// True when the object's class or one of its bases is descriptor (by identity).
bool isKindOf(const TObject* object, const ClassDescriptor* descriptor);
