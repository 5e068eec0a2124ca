// The base of the layout family, and the bulletin board that leaves its
// children where they are put and may bevel its edge.
#pragma once

#include "toolkit/vx_composite.h"

class VXConstraint : public VXComposite {
  public:
    static ClassDescriptor descriptor;
    const ClassDescriptor* getClass() const override;
};

class VXBulletinBoard : public VXConstraint {
  public:
    static ClassDescriptor descriptor;
    // width x height inside a bevel of bevelWidth (0: none).
    VXBulletinBoard(int32_t width, int32_t height, uint8_t bevelWidth);
    const ClassDescriptor* getClass() const override;
    void draw(const Rect& area) override;
};
