// The advisors' configuration and posts.
#include "panels/advisor_kinds.h"

#include "core/advisor_commands.h"
#include "panels/advisor_manager.h"
#include "panels/main_panel.h"

#include <string>

namespace {

// Fills in the advisor manager's records for the game's pop-ups and posts messages to them.
// configureAdvisors must run before the posts, because showMessage refuses an id that has not been
// added; two helpers set up the wand bars and the two-button offers. A post that varies the face
// or timeout writes it into the advisor's record first and then queues the text, since showMessage
// may open the window at once. Those settings live in the record, not in the queued message.
static_assert(advisor::boardX == panelplaces::mapX +
                                     (MapView::innerSize + 2 * MapView::bevel - advisor::boardSide) / 2 &&
                  advisor::boardY ==
                      panelplaces::mapY + (MapView::innerSize + 2 * MapView::bevel - advisor::boardSide) / 2,
              "the board stands over the middle of the map");

// One button of a wand bar: its "DOBS" picture, its place within the panel and the command it
// runs. The position in the array gives the button number, so entry 0 becomes button 1.
struct ButtonSpec {
    uint16_t picture;
    int16_t x, y;
    AdvisorCommand command;
};

// An advisor whose face is out of sight and whose buttons run commands.
void setUpBar(AdvisorManager& m, AdvisorCommands& commands, int16_t id, int16_t background, int16_t width,
              int16_t height, const ButtonSpec* buttons, int32_t count) {
    m.addAdvisor(id);
    m.setFacePosition(id, -100, -100);
    m.setFace(id, 10001, "ADVS");
    m.setBackground(id, background, "DOBS");
    m.setPanelSize(id, width, height);
    m.setTextSize(id, 0, 0);
    for (int32_t i = 0; i < count; ++i) {
        m.setButtonPicture(id, i + 1, buttons[i].picture, "DOBS");
        // showButton also clears the click, key and timeout flags, so a bar stays open until one
        // of its buttons closes it.
        m.showButton(id, i + 1, true);
        m.setButtonPosition(id, i + 1, buttons[i].x, buttons[i].y);
        m.setButtonAction(id, i + 1, commands.callback(buttons[i].command));
        m.setButtonFlag(id, i + 1, 1);
    }
}

// The two-button offers: "ADVS" 1001 and 1003 under the text.
void setUpOffer(AdvisorManager& m, int16_t id, int16_t face, Callback* first, Callback* second) {
    m.addAdvisor(id);
    m.setFace(id, face, "ADVS");
    m.setFacePosition(id, 38, 41);
    m.setPanelSize(id, 366, 189);
    m.setBackground(id, 2003, "ADVS");
    m.setTextSize(id, 192, 78);
    m.setTextPosition(id, 139, 34);
    const int16_t xs[2] = {107, 205};
    const uint16_t pictures[2] = {1001, 1003};
    // A null action makes a button that just closes the offer, through the flag set below.
    Callback* actions[2] = {first, second};
    for (int32_t i = 0; i < 2; ++i) {
        m.setButtonPicture(id, i + 1, pictures[i], "ADVS");
        m.showButton(id, i + 1, true);
        m.setButtonPosition(id, i + 1, xs[i], 133);
        m.setButtonAction(id, i + 1, actions[i]);
        m.setButtonFlag(id, i + 1, 1);
    }
}

} // namespace

void configureAdvisors(AdvisorManager& m, AdvisorCommands& commands) {
    // The manager's constructor has already made advisor 1, so it is not added here.
    m.setFacePosition(advisor::notice, 38, 41);
    m.setPanelSize(advisor::notice, 372, 165);
    m.setBackground(advisor::notice, 2001, "ADVS");
    m.setTextSize(advisor::notice, 192, 68);
    m.setTextPosition(advisor::notice, 139, 38);
    m.setTimeout(advisor::notice, 4);

    m.addAdvisor(advisor::look);
    m.setFacePosition(advisor::look, 46, 47);
    m.setPanelSize(advisor::look, 372, 165);
    m.setBackground(advisor::look, 2002, "ADVS");
    m.setTextSize(advisor::look, 192, 68);
    m.setTextPosition(advisor::look, 139, 38);
    m.setTimeout(advisor::look, 5);

    m.addAdvisor(advisor::board);
    m.setFacePosition(advisor::board, -100, -100);
    m.setFace(advisor::board, 10001, "ADVS");
    m.setBackground(advisor::board, 2001, "DOBS");
    m.setPanelSize(advisor::board, advisor::boardSide, advisor::boardSide);
    m.setTextSize(advisor::board, 324, 304);
    m.setTextPosition(advisor::board, 68, 77);
    // The corner buttons get no action here, so they just close the board, and its texts count as
    // droppable when the queue is full.
    const int16_t corners[4][2] = {{6, 7}, {439, 7}, {440, 440}, {6, 440}};
    for (int32_t i = 0; i < 4; ++i) {
        m.setButtonPicture(advisor::board, i + 1, 40005, "DOBS");
        m.showButton(advisor::board, i + 1, true);
        m.setButtonPosition(advisor::board, i + 1, corners[i][0], corners[i][1]);
        m.setButtonFlag(advisor::board, i + 1, 1);
    }

    const ButtonSpec creature[] = {{2335, 66, 25, AdvisorCommand::stun},
                                   {2337, 175, 25, AdvisorCommand::heal},
                                   {2339, 284, 25, AdvisorCommand::death}};
    setUpBar(m, commands, advisor::creatureWands, 2341, 431, 131, creature, 3);
    const ButtonSpec terrain[] = {
        {2322, 40, 42, AdvisorCommand::wall},   {2324, 100, 42, AdvisorCommand::clear},
        {2326, 160, 42, AdvisorCommand::fire},  {2328, 220, 42, AdvisorCommand::path},
        {2330, 280, 42, AdvisorCommand::water}, {2332, 340, 42, AdvisorCommand::ice}};
    setUpBar(m, commands, advisor::terrainWands, 2321, 432, 132, terrain, 6);

    setUpOffer(m, advisor::abilityOffer, 10012, commands.callback(AdvisorCommand::addToGroup), nullptr);
    // This must follow setUpOffer, whose showButton calls clear closeOnClick. A click on the panel
    // then declines the offer as its second button does, without running a command.
    m.setCloseOnClick(advisor::abilityOffer, true);
    // No closing flag is set again for this advisor, so clicks beside the buttons, keys and time
    // leave the prompt open.
    setUpOffer(m, advisor::deathPrompt, 10028, commands.callback(AdvisorCommand::restore),
               commands.callback(AdvisorCommand::dismiss));

    // Every advisor's window opens centred but the board, which opens over
    // the map.
    for (int16_t id = 1; id <= 10; ++id)
        m.setPosition(id, {-1, -1});
    // The loop also gave the board -1, -1, so its own place has to be set afterwards: 3 + (532 -
    // 460) / 2 = 39 across and 35 + 36 = 71 down.
    m.setPosition(advisor::board, {advisor::boardX, advisor::boardY});
}

void postNotice(AdvisorManager& m, const char* text, int16_t face) {
    m.setFace(advisor::notice, face, "ADVS");
    m.showMessage(advisor::notice, text);
}

void postHostLook(AdvisorManager& m, const char* text, int16_t face) {
    m.setTimeout(advisor::notice, 4);
    m.setFace(advisor::notice, face == 0 ? 10001 : face, "ADVS");
    m.showMessage(advisor::notice, text);
}

void postSecondLook(AdvisorManager& m, const char* text, int16_t face) {
    // This closes the message on show just when its advisor is timed. A prompt, a bar or the board
    // stays, and the look waits behind it in the queue.
    m.closeCurrent(AdvisorManager::byTimeout);
    m.setTimeout(advisor::look, 8);
    m.setFace(advisor::look, face, "MV64");
    const std::string shown = std::string("You are looking at ") + (text ? text : "");
    m.showMessage(advisor::look, shown.c_str());
}

void postBoardText(AdvisorManager& m, const char* text) {
    m.showMessage(advisor::board, text);
}

void postAbilityOffer(AdvisorManager& m, int32_t macro, const char* text) {
    m.setFace(advisor::abilityOffer, 10012, "ADVS");
    // The macro travels with the message, cut to 16 bits, and buttonPressed hands it to the
    // button's action as payload[0].
    const int16_t data[2] = {static_cast<int16_t>(macro), 0};
    m.showMessage(advisor::abilityOffer, text, data);
}

void postTerrainWands(AdvisorManager& m) {
    m.showMessage(advisor::terrainWands, " ");
}

void postCreatureWands(AdvisorManager& m) {
    m.showMessage(advisor::creatureWands, " ");
}

void postDeathPrompt(AdvisorManager& m) {
    m.showMessage(advisor::deathPrompt, "You have died.  Would you like to be restored at this time?");
}
