// VXRowColumn, which arranges its children in groups (columns or rows) at
// their natural sizes or in equal cells, and the radio and check boxes that
// read and write their toggles' values as bytes.
#pragma once

#include "toolkit/vx_constraint.h"

#include <cstdint>

class RadioToggle;

class VXRowColumn : public VXConstraint {
  public:
    static ClassDescriptor descriptor;
    // Natural sizes, one column, margins and gap 3.
    VXRowColumn();

    const ClassDescriptor* getClass() const override;
    void layout() override;
    void setSize(int32_t width, int32_t height) override;

    void setCellGap(int16_t gap) { cellGap = gap; }
    void setOrientation(int32_t value) { orientation = value; }
    void setLayoutMode(int32_t mode) { layoutMode = mode; }
    // A count of 0 or less is ignored.
    void setGroupCount(int32_t count);
    int32_t groups() const { return groupCount; }

  private:
    // Children per group: the count divided by the groups, rounded up, at least 1.
    int32_t perGroup();
    void placeNatural();
    void placeCells();
    void divideInto(int32_t width, int32_t height);

    int32_t groupCount = 1;
    int32_t orientation = 0; // 0: groups are columns; 1: groups are rows
    int32_t layoutMode = 0;  // 0: natural sizes; 1: equal cells
    int16_t cellGap = 3;
};

// Its children are RadioToggles, exactly one of them on once realized.
class VXRadioBox : public VXRowColumn {
  public:
    static ClassDescriptor descriptor;
    VXRadioBox();

    const ClassDescriptor* getClass() const override;
    // Keeps the first toggle that is on, else switches the first one on.
    void realize() override;
    int32_t valueCount() override { return 1; }
    void setValues(uint8_t* bytes) override;
    void getValues(uint8_t* bytes) override;

    void selectIndex(uint8_t index);
    void selectChild(RadioToggle* toggle);
    // The first toggle that is on; 0 when none is.
    uint8_t selectedIndex();
};

// Its children are CheckToggles, one value byte each.
class VXCheckBox : public VXRowColumn {
  public:
    static ClassDescriptor descriptor;

    const ClassDescriptor* getClass() const override;
    int32_t valueCount() override;
    void setValues(uint8_t* bytes) override;
    void getValues(uint8_t* bytes) override;
};
