// The map's tick: an idle task that runs the cell animations, flashes the
// player's cell every 9 ticks while the character fights (with the three
// hostile frames over it while a hostile creature shares it) and gives the
// player's figure its idle poses once a second.
#pragma once

#include "toolkit/callback.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>

class PendingCellDraw;
class SafePicture;
class ResourceFile;

class MapTickTimer : public Callback {
  public:
    static constexpr uint32_t interval = 9;
    static constexpr uint16_t firstFlashPicture = 10001;

    // The seconds of the calendar clock (the idle pose's pace); tests set their own.
    using SecondsClock = std::function<std::time_t()>;
    // Whether the host sent a new terrain that its redraw letter has not
    // drawn yet; the flash waits for that redraw. By default the game's parser
    // answers; tests set their own.
    using HostChangesQuery = std::function<bool()>;

    // Loads the three "DOBS" flash pictures of archive (null: the game
    // archive), sets the owner's cell and adds the task to the idle tasks.
    static MapTickTimer* install(PendingCellDraw& owner, int32_t cell, ResourceFile* archive = nullptr);
    // Takes the task out of the idle tasks and deletes it with its pictures.
    static void remove(MapTickTimer* task);

    MapTickTimer(PendingCellDraw& owner, ResourceFile* archive);
    ~MapTickTimer() override;

    void invoke(VXWidget*, const InputEvent*) override { tick(); }
    // The next animation beat, the next flash while the player's cell is
    // armed, and the calendar's next second while there is a figure to pose.
    int32_t ticksUntilDue(int32_t now) const override;
    void tick();
    // The player's cell drawn afresh and copied to the screen, with the
    // frame over it while a hostile creature stands there.
    void flash();

    // Nothing runs until the main panel is built.
    bool mainPanelBuilt = false;
    SecondsClock seconds;
    HostChangesQuery hostChangesPending;
    uint32_t nextTime = 0;
    int32_t frame = 0;

  private:
    PendingCellDraw& owner;
    std::unique_ptr<SafePicture> pictures[3];
    std::time_t lastSecond = 0;
};
