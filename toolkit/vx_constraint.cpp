// VXConstraint and VXBulletinBoard.
#include "toolkit/vx_constraint.h"

#include "toolkit/drawing.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

// Gives the layout family its common base and a board that adds a bevel around the size asked for,
// painting that bevel before the composite draws its background and children.
ClassDescriptor VXConstraint::descriptor{"VXConstraint", sizeof(VXConstraint), 0xffff,
                                         &VXComposite::descriptor};
ClassDescriptor VXBulletinBoard::descriptor{"VXBulletinBoard", sizeof(VXBulletinBoard), 0xffff,
                                            &VXConstraint::descriptor};

const ClassDescriptor* VXConstraint::getClass() const {
    return &descriptor;
}

VXBulletinBoard::VXBulletinBoard(int32_t width, int32_t height, uint8_t bevelWidth) {
    borderWidth = bevelWidth;
    // The size asked for is the inside: 100 x 50 with a bevel of 3 makes a board of 106 x 56.
    setSize(width + 2 * bevelWidth, height + 2 * bevelWidth);
}

const ClassDescriptor* VXBulletinBoard::getClass() const {
    return &descriptor;
}

void VXBulletinBoard::draw(const Rect& area) {
    if (borderWidth)
        drawBevel(boundsRect, borderWidth, colour[0], colour[1]);
    VXComposite::draw(area);
}
