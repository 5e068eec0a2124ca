// The effect slots and the table of named effects.
#include "character/effect_slot.h"

#include "core/draw_bracket.h"
#include "core/game_archive.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/vx_composite.h"

namespace {

// Draws one effect slot from numbered pictures in the game archive and keeps an optional overlay
// moving over the icon. For a showing slot that gets an icon, set draws at once and, when asked to
// animate, puts a callback on the event manager's idle list. That callback runs tick, which moves
// the frame on and calls draw again, so both paths end in drawDisc. The slot owns the callback and
// takes it off the idle list before deleting it. The table separately maps an effect number to its
// name and icon.
constexpr EffectEntry effectTable[] = {
    {3, "protfire", 2001},      {4, "liminv", 2019},       {10, "respirate", 2016},
    {15, "blind", 2029},        {18, "detect", 2014},      {22, "protice", 2002},
    {26, "poison", 2033},       {28, "protassault", 2003}, {29, "featherfall", 2007},
    {30, "protstun", 2004},     {33, "passwall", 2009},    {39, "infravision", 2012},
    {48, "haste", 2013},        {50, "confusion", 2031},   {51, "energyshield", 2018},
    {52, "absorption", 2008},   {53, "autoheal", 2017},    {57, "reveal", 2010},
    {59, "trapsack", 2020},     {63, "aid", 2035},         {64, "psimirror", 2006},
    {65, "antistun", 2005},     {67, "levitate", 2011},    {68, "deafen", 2032},
    {69, "Boils", 2036},        {70, "Cancer", 2040},      {71, "Chills", 2038},
    {72, "heart attack", 2034}, {76, "Weaken", 2037},      {77, "Scare", 2039},
    {79, "Forget", 2047},       {80, "Strangle", 2042},    {83, "Paralyze", 2041},
    {90, "Wither", 2043},       {91, "Wrack", 2045},       {92, "Berserk", 2046},
    {93, "Strife", 2044},       {95, "strength", 2021},    {96, "intelligence", 2025},
    {97, "wisdom", 2024},       {98, "agility", 2022},     {99, "constitution", 2028},
    {100, "charisma", 2027},    {101, "willpower", 2030},  {102, "luck", 2026},
    {103, "Speed", 2048},       {105, "Withdraw", 2049},   {106, "minor restore", 2023},
};

uint32_t clockNow() {
    return static_cast<uint32_t>(platform::tickCount());
}

// The picture object lives for this one call, so the slot keeps only numbers between draws.
// Without an archive nothing is drawn.
void drawDisc(uint16_t number, int32_t x, int32_t y) {
    ResourceFile* archive = gameArchive.get();
    if (!archive)
        return;
    SafePicture picture(archive, archive->findType("DISC"), number);
    drawPicture(&picture, x, y);
}

} // namespace

// A number missing from the table gives nullptr, so callers must test the result.
const EffectEntry* findEffect(int32_t effect) {
    for (const EffectEntry& entry : effectTable)
        if (entry.effect == effect)
            return &entry;
    return nullptr;
}

EffectSlot::EffectSlot() {
    setSize(slotSize, slotSize);
    setSpareWord(1);
}

EffectSlot::~EffectSlot() {
    // The callback points back at this slot, so it must not outlive it.
    if (animation) {
        if (eventManager)
            eventManager->removeIdleTask(animation);
        delete animation;
    }
}

void EffectSlot::set(uint16_t newIcon, int32_t newAnimate) {
    // This comes before the early returns below, so a hidden or emptied slot also loses its
    // callback when the flag is 0.
    if (newAnimate == 0 && animation) {
        if (eventManager)
            eventManager->removeIdleTask(animation);
        delete animation;
        animation = nullptr;
    }
    if (newIcon == currentIcon && newAnimate == animate)
        return;
    const uint16_t oldIcon = currentIcon;
    currentIcon = newIcon;
    animate = newAnimate;
    if (!isShowing())
        return;
    if (newIcon == 0 && oldIcon != 0) {
        // An emptied slot moves to the end of its row.
        if (auto* row = dynamic_cast<VXComposite*>(parent())) {
            row->removeChild(this);
            row->add(this);
        }
        return;
    }
    // A callback already running keeps its frame and direction when just the icon changes.
    if (!animation && newAnimate) {
        currentFrame = 0;
        step = 1;
        lastTick = clockNow();
        animation = new MemberCallback<EffectSlot>(&EffectSlot::tick, this, &EffectSlot::frameDue);
        if (eventManager)
            eventManager->addIdleTask(animation);
    }
    // The caller's port is noted here and selected again after the draw.
    grafport* previous = currentPort();
    refresh();
    draw(emptyRect);
    ::selectPort(previous);
}

void EffectSlot::draw(const Rect&) {
    refresh();
    if (currentIcon == 0)
        return;
    DrawBracket bracket(screenAreaOf(*this, boundsRect));
    drawDisc(currentIcon, boundsRect.left, boundsRect.top);
    // Frames 0 to 6 pick discs 2050 to 2056, drawn over the icon.
    if (animate)
        drawDisc(static_cast<uint16_t>(firstOverlay + currentFrame), boundsRect.left, boundsRect.top);
}

void EffectSlot::tick() {
    const uint32_t now = clockNow();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF8 to 8 is 16 ticks,
    // one frame.
    if (now - lastTick < ticksPerFrame)
        return;
    grafport* previous = currentPort();
    refresh();
    lastTick = now;
    currentFrame += step;
    draw(emptyRect);
    ::selectPort(previous);
    // The direction turns after the draw, so the frames run 0 to 6 and back to 0, showing each end
    // once per swing.
    if (currentFrame == lastFrame)
        step = -1;
    else if (currentFrame == 0)
        step = 1;
}
