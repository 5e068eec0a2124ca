// What the hands ask of the windows and buttons above them when an item
// dragged out of a hand is released: which target the release hit. The
// application implements it from the open windows' drop widgets and the
// main panel's buttons; without one every drop hits nothing.
#pragma once

class VXWidget;

enum class HandDropTarget { none, inventory, sack, pouch, belt, locker, counter, ground, mainScreen, shop };

class HandDropTargets {
  public:
    virtual ~HandDropTargets() = default;
    // container: the window under the release; view: the widget there.
    virtual HandDropTarget targetOf(VXWidget* container, VXWidget* view) = 0;
};

// Not owned; set by the application.
extern HandDropTargets* handDropTargets;
