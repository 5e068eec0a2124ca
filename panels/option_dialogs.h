// The two option dialogs of the game menu, both modal: the client options
// (combat message filter, advertisements, mouse buttons, tooltips, sound
// effects, music, the object animation level, the message font size,
// static or dynamic lighting, smooth edges) and the game options (targeting
// creatures that are not hostile, and the host's three pause options).
#pragma once

#include <cstdint>

class CommandSender;
class Font;
class MessageWindow;

// The map view: its object animations and its lighting engine's radius limit.
class MapOptionControls {
  public:
    virtual ~MapOptionControls() = default;
    virtual void restartAnimations() = 0;
    // on: the light radius limit set (no smooth edges); off: cleared.
    virtual void setLightRadiusLimit(bool on) = 0;
};

// The saved smooth-edges switch to the map's lighting: 0 sets the radius
// limit, any other value clears it.
void applySmoothEdges(MapOptionControls& map);

// The player's holdings: the animations of their open windows, the windows
// the record holds open, and the ground and counter pile lists.
class HoldingsOptionControls {
  public:
    virtual ~HoldingsOptionControls() = default;
    virtual void restartAnimations() = 0;
    virtual void reopenSavedWindows() = 0;
    virtual void redrawPileLists() = 0;
};

// The character's status panel: the animations of its two hand views,
// then the whole panel drawn again.
class StatusPanelOptionControls {
  public:
    virtual ~StatusPanelOptionControls() = default;
    virtual void restartHandAnimations() = 0;
};

// The main shell's advertisement view.
class AdvertisementControls {
  public:
    virtual ~AdvertisementControls() = default;
    virtual void closeAdView() = 0;
};

// What the client options change beyond the preferences; null pointers
// answer nothing.
struct ClientOptionTargets {
    MapOptionControls* map = nullptr;
    HoldingsOptionControls* holdings = nullptr;
    StatusPanelOptionControls* statusPanel = nullptr;
    AdvertisementControls* advertisements = nullptr;
    MessageWindow* messages = nullptr;
    // ".\data\small.fon", ".\data\medium.fon", ".\data\large.fon".
    const Font* messageFonts[3] = {};
    // The first byte of the host's advertisement message.
    uint8_t hostAdFlags = 0;
};

// Builds, runs modally and destroys the dialog; on Ok the preferences take
// the choices, the changed ones are applied and "morvane.prm" is saved.
void showClientOptions(const ClientOptionTargets& targets);
// On Ok: the client's option stored, the pause mask offered to the latch,
// sent to the host as "SETPREFS 0 <mask>\r" after the prefix byte, and the
// preferences saved. Cancel sends nothing.
void showGameOptions(CommandSender* host);
