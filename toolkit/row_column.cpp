// Row-column placement and the radio and check boxes.
#include "toolkit/row_column.h"

#include "toolkit/event_manager.h"
#include "toolkit/vx_label.h"

#include <vector>

// Arranges child widgets in columns or rows, filled in list order, and lets the toggles in such a
// box be read and set as bytes. layout places the children by their own sizes and derives the
// box's bounds from them; in cell mode setSize goes the other way and divides a given size among
// them. These paths share perGroup's count, so a child falls into the same group in each. A radio
// box exchanges one index and a check box one byte per child, and children that are no toggles
// still use up a position.
ClassDescriptor VXRowColumn::descriptor{"VXRowColumn", sizeof(VXRowColumn), 0xffff,
                                        &VXConstraint::descriptor};
ClassDescriptor VXRadioBox::descriptor{"VXRadioBox", sizeof(VXRadioBox), 0xffff, &VXRowColumn::descriptor};
ClassDescriptor VXCheckBox::descriptor{"VXCheckBox", sizeof(VXCheckBox), 0xffff, &VXRowColumn::descriptor};

namespace {

struct Extent {
    int32_t width, height;
};

// A child one pixel wide or high measures 0 in that direction, because Rect counts it as empty.
Extent extentOf(const VXWidget* child) {
    Rect r;
    child->getBounds(r);
    return {r.width(), r.height()};
}

int16_t max16of(int32_t a, int32_t b) {
    return max16(static_cast<int16_t>(a), static_cast<int16_t>(b));
}

} // namespace

VXRowColumn::VXRowColumn() {
    verticalMargin = 3;
    horizontalMargin = 3;
}

const ClassDescriptor* VXRowColumn::getClass() const {
    return &descriptor;
}

void VXRowColumn::setGroupCount(int32_t count) {
    // groupCount is a divisor in perGroup and divideInto, so it has to stay above 0.
    if (count > 0)
        groupCount = count;
}

// Seven children in three groups give (7 + 2) / 3 = 3, filled as 3, 3 and 1. Four children give 2,
// filled as 2, 2 and 0, so a trailing group can stay empty. The minimum of 1 keeps the count
// usable as a divisor when there are no children.
int32_t VXRowColumn::perGroup() {
    const int32_t n = childList.countEntries();
    return maxInt((n + groupCount - 1) / groupCount, 1);
}

void VXRowColumn::layout() {
    VXComposite::layout();
    // A mode other than 0 or 1 gets the base layout alone.
    if (layoutMode == 0)
        placeNatural();
    else if (layoutMode == 1)
        placeCells();
}

// Walks the list once, stacking each group's children along it and then stepping across by the
// group's largest extent. In columns at top 0 with margin 3 and gap 3, children 10 and 20 high
// start at y 3 and 16. If the wider one measures 30, the next column starts at x 3 + 30 = 33.
void VXRowColumn::placeNatural() {
    const int32_t x0 = boundsRect.left, y0 = boundsRect.top;
    const int32_t per = perGroup();
    int16_t farRight = 0, farBottom = 0;
    int32_t x = x0 + horizontalMargin, y = y0 + verticalMargin;
    PtrListIter<VXWidget> walk(childList);
    VXWidget* child = walk.currentItem();
    for (int32_t g = 0; g < groupCount && child; ++g) {
        int32_t extent = 0;
        if (orientation == 0)
            y = y0 + verticalMargin;
        else
            x = x0 + horizontalMargin;
        for (int32_t place = 1; place <= per && child; ++place, child = walk.nextItem()) {
            // The child is moved before its bounds are read, because the far edges below must come
            // from its new place.
            child->moveTo(x, y);
            Rect r;
            child->getBounds(r);
            extent = maxInt(extent, orientation == 0 ? r.width() : r.height());
            if (orientation == 0) {
                // The first group is full whenever there is a child, so the far edge along the
                // groups is set at least once.
                if (place == per)
                    farBottom = max16(farBottom, r.bottom);
                farRight = max16(farRight, r.right);
                y += r.height() + cellGap;
            } else {
                if (place == per)
                    farRight = max16(farRight, r.right);
                farBottom = max16(farBottom, r.bottom);
                x += r.width() + cellGap;
            }
        }
        if (orientation == 0)
            x += extent;
        else
            y += extent;
    }
    // The top-left corner stays and the far edges follow the children. The bounds are assigned
    // directly, so the children just placed are not resized through setSize.
    boundsRect = Rect(static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                      static_cast<int16_t>(farRight + horizontalMargin),
                      static_cast<int16_t>(farBottom + verticalMargin));
}

// Every child takes the widest (orientation 0) or highest (1) size, and the
// children on one place of their groups the largest along size of them. The
// far edge across the groups takes every group that holds a child, so a box
// with groups left empty still measures the ones it fills.
void VXRowColumn::placeCells() {
    const int32_t left = boundsRect.left, top = boundsRect.top;
    const int32_t per = perGroup();
    // The children are needed twice, first to measure and then to place, so the list is copied.
    std::vector<VXWidget*> kids;
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        kids.push_back(child);
    int32_t maxW = 0, maxH = 0;
    std::vector<int32_t> size(static_cast<std::size_t>(per), 0);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const Extent e = extentOf(kids[i]);
        maxW = maxInt(maxW, e.width);
        maxH = maxInt(maxH, e.height);
        // The remainder is the child's place within its group. With three per group, children 0, 3
        // and 6 share size[0], which lines up their cells across the groups.
        int32_t& along = size[i % static_cast<std::size_t>(per)];
        along = maxInt(along, orientation == 0 ? e.height : e.width);
    }
    int16_t farRight = 0, farBottom = 0;
    int32_t x = left + horizontalMargin, y = top + verticalMargin;
    std::size_t next = 0;
    for (int32_t g = 0; g < groupCount && next < kids.size(); ++g) {
        if (orientation == 0)
            y = top + verticalMargin;
        else
            x = left + horizontalMargin;
        for (int32_t k = 0; k < per && next < kids.size(); ++k) {
            VXWidget* child = kids[next++];
            // The size is set before the bounds are read, so the far edges reflect the cell and
            // not the child's earlier size.
            if (orientation == 0)
                child->setSize(maxW, size[k]);
            else
                child->setSize(size[k], maxH);
            child->moveTo(x, y);
            Rect r;
            child->getBounds(r);
            if (orientation == 0) {
                if (k == per - 1)
                    farBottom = max16(farBottom, r.bottom);
                farRight = max16(farRight, r.right);
                y += size[k] + cellGap;
            } else {
                if (k == per - 1)
                    farRight = max16(farRight, r.right);
                farBottom = max16(farBottom, r.bottom);
                x += size[k] + cellGap;
            }
        }
        // Groups are spaced by the largest size plus the gap: with maxW 40 and cellGap 3, columns
        // start 43 apart.
        if (orientation == 0)
            x += maxW + cellGap;
        else
            y += maxH + cellGap;
    }
    boundsRect = Rect(static_cast<int16_t>(left), static_cast<int16_t>(top),
                      max16of(farRight + horizontalMargin, 0), max16of(farBottom + verticalMargin, 0));
}

// Mode 0 resizes the box alone: its children stay where they are and the
// box does not move by its margins.
void VXRowColumn::setSize(int32_t width, int32_t height) {
    pointerTargetsChanged();
    if (layoutMode == 0)
        VXWidget::setSize(width, height);
    else if (layoutMode == 1)
        divideInto(width, height);
}

// Takes margins and gaps off the given size and divides the rest evenly, rounding down. A width of
// 100 with three columns, gap 3 and margin 3 gives (100 - 6 - 6) / 3 = 29 per cell. The cells,
// gaps and margins then use 99, and the pixel left over stays at the right.
void VXRowColumn::divideInto(int32_t width, int32_t height) {
    const int32_t per = perGroup();
    const int32_t across = groupCount, along = per;
    int32_t cellWidth, cellHeight;
    if (orientation == 0) {
        cellWidth = (width - (across - 1) * cellGap - 2 * horizontalMargin) / across;
        cellHeight = (height - (along - 1) * cellGap - 2 * verticalMargin) / along;
    } else {
        cellWidth = (width - (along - 1) * cellGap - 2 * horizontalMargin) / along;
        cellHeight = (height - (across - 1) * cellGap - 2 * verticalMargin) / across;
    }
    const int32_t left = boundsRect.left, top = boundsRect.top;
    int32_t x = left + horizontalMargin, y = top + verticalMargin;
    PtrListIter<VXWidget> walk(childList);
    VXWidget* child = walk.currentItem();
    // No group counter is needed: perGroup rounds up, so the children run out within groupCount
    // groups.
    while (child) {
        if (orientation == 0)
            y = top + verticalMargin;
        else
            x = left + horizontalMargin;
        for (int32_t k = 0; k < per && child; ++k, child = walk.nextItem()) {
            child->setSize(cellWidth, cellHeight);
            child->moveTo(x, y);
            if (orientation == 0)
                y += cellHeight + cellGap;
            else
                x += cellWidth + cellGap;
        }
        if (orientation == 0)
            x += cellWidth + cellGap;
        else
            y += cellHeight + cellGap;
    }
    // The box takes the size asked for, not the sum of its cells.
    boundsRect = Rect::fromOriginSize(left, top, width, height);
}

VXRadioBox::VXRadioBox() {
    verticalMargin = 2;
    horizontalMargin = 5;
    takesFocusFlag = 1;
}

const ClassDescriptor* VXRadioBox::getClass() const {
    return &descriptor;
}

// Settles the toggles in one pass after the children are realized. With toggles off, on, on, the
// second stays on and the third is switched off. With all of them off, the first is switched on,
// and a box without toggles is left as it is.
void VXRadioBox::realize() {
    VXComposite::realize();
    bool found = false;
    RadioToggle* first = nullptr;
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem()) {
        auto* toggle = dynamic_cast<RadioToggle*>(child);
        if (!toggle)
            continue;
        if (!first)
            first = toggle;
        if (toggle->isOn()) {
            if (found)
                toggle->setOff();
            found = true;
        }
    }
    if (!found && first)
        first->setOn();
}

void VXRadioBox::setValues(uint8_t* bytes) {
    selectIndex(bytes[0]);
}

void VXRadioBox::getValues(uint8_t* bytes) {
    bytes[0] = selectedIndex();
}

// The child at index counts every child; one that is no toggle (or none at
// all) leaves every toggle off.
void VXRadioBox::selectIndex(uint8_t index) {
    PtrListIter<VXWidget> walk(childList);
    VXWidget* child = walk.currentItem();
    for (uint8_t i = 0; child && i != index; ++i)
        child = walk.nextItem();
    // The cast gives null both for a missing child and for one of another class, and selectChild
    // then matches no toggle.
    selectChild(dynamic_cast<RadioToggle*>(child));
}

void VXRadioBox::selectChild(RadioToggle* chosen) {
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem()) {
        auto* toggle = dynamic_cast<RadioToggle*>(child);
        if (!toggle)
            continue;
        // The pass goes in list order, so a chosen toggle that stands ahead of the old one is
        // switched on before the old one goes off.
        if (toggle == chosen)
            toggle->setOn();
        else if (toggle->isOn())
            toggle->setOff();
    }
}

uint8_t VXRadioBox::selectedIndex() {
    uint8_t i = 0;
    PtrListIter<VXWidget> walk(childList);
    // The counter advances for children that are no toggles too, so the result can be handed back
    // to selectIndex.
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem(), ++i) {
        auto* toggle = dynamic_cast<RadioToggle*>(child);
        if (toggle && toggle->isOn())
            return i;
    }
    // The same value as for a first child that is on, so a caller can't tell the two apart.
    return 0;
}

const ClassDescriptor* VXCheckBox::getClass() const {
    return &descriptor;
}

// Counts children of other classes as well, so a buffer of this size has room for every index used
// below.
int32_t VXCheckBox::valueCount() {
    return childList.countEntries();
}

// bytes must hold valueCount() entries. For a toggle, a label and a toggle, bytes 0 and 2 are used
// and byte 1 is ignored.
void VXCheckBox::setValues(uint8_t* bytes) {
    int32_t i = 0;
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem(), ++i) {
        auto* toggle = dynamic_cast<CheckToggle*>(child);
        if (!toggle)
            continue;
        if (bytes[i])
            toggle->setOn();
        else
            toggle->setOff();
    }
}

// Bytes at the positions of other children are left unwritten, so they keep what the caller put
// there.
void VXCheckBox::getValues(uint8_t* bytes) {
    int32_t i = 0;
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem(), ++i)
        if (auto* toggle = dynamic_cast<CheckToggle*>(child))
            bytes[i] = toggle->isOn() ? 1 : 0;
}
