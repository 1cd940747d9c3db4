// Animator controller files: states naming their clips by asset name, transitions by trigger,
// read through a reader of asset texts as the loaders give them.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace zef::engine {
namespace {

// Asset texts by name, counting the reads of each.
struct Texts {
    std::map<std::string, std::string> files;
    std::map<std::string, int> reads;

    // The returned function holds a pointer to this object, so the Texts must stay alive and in
    // place while it is used. A read is counted before the lookup, so asking for a missing name
    // counts too. Such a name gives nullopt, not an empty text.
    AssetTextReader Reader() {
        return [this](const std::string& name) -> std::optional<std::string> {
            ++reads[name];
            const auto found = files.find(name);
            return found == files.end() ? std::nullopt : std::optional(found->second);
        };
    }
};

// The idle clip has no curves and a length of 0. The press clip gets its length, 0.1 s, from its
// last key. The empty braces at the end are the read counts.
Texts ButtonClips() {
    return {{{"ui/idle.anim.json", R"({"length": 0})"},
             {"ui/press.anim.json", R"({"curves": [{"property": "scale.x", "keys": [[0, 1], [0.1, 0.5]]}]})"}},
            {}};
}

// Checks what is built from the file first, then drives an animator through the result by hand
// with Sample, so no frame of the player has to run.
TEST(ControllerFileTest, AControllerFileGivesItsStatesClipsAndTransitions) {
    Texts texts = ButtonClips();
    // Three states share two clips. The first transition gives an empty "from" and the last leaves
    // it out; both mean any state.
    texts.files["ui/button.controller.json"] = R"({
      "states": [{"name": "Normal", "clip": "ui/idle.anim.json"},
                 {"name": "Pressed", "clip": "ui/press.anim.json"},
                 {"name": "Held", "clip": "ui/press.anim.json"}],
      "transitions": [{"from": "", "trigger": "Press", "to": "Pressed"},
                      {"from": "Pressed", "trigger": "Hold", "to": "Held"},
                      {"trigger": "Release", "to": "Normal"}]})";
    const auto controller = LoadControllerAsset("ui/button.controller.json", texts.Reader());
    ASSERT_NE(controller, nullptr);
    // The name is the asset name without its folder and endings: ui/button.controller.json gives
    // "button", as ui/press.anim.json gives "press" below.
    EXPECT_EQ(controller->name, "button");
    ASSERT_EQ(controller->states.size(), 3u);
    EXPECT_EQ(controller->states[1].clip->name, "press");
    // Equal means the same clip object here, not the same content. Pressed and Held share it, so
    // its text is read once and the controller lists two clips for three states.
    EXPECT_EQ(controller->states[1].clip, controller->states[2].clip) << "one clip for one asset name";
    EXPECT_EQ(texts.reads["ui/press.anim.json"], 1);
    EXPECT_EQ(controller->animationClips().size(), 2u);
    ASSERT_EQ(controller->transitions.size(), 3u);
    EXPECT_EQ(controller->transitions[1].from, "Pressed");
    EXPECT_EQ(controller->transitions[2].from, "") << "absent: from any state";

    Player player;
    GameObject* button = player.world().CreateGameObject("Button");
    auto* animator = button->AddComponent<Animator>();
    animator->SetController(controller);
    EXPECT_EQ(animator->currentStateName(), "Normal") << "the first state is the default";
    // Hold is set too early: its transition starts from Pressed, and the animator is in Normal.
    // The trigger isn't dropped but stays set until its state is reached.
    animator->SetTrigger("Hold");
    animator->Sample(0.05f);
    EXPECT_EQ(animator->currentStateName(), "Normal") << "Hold leads out of Pressed only";
    animator->SetTrigger("Press");
    // One call takes the transition and also moves the new state's clip on by 0.05 s. That is half
    // of its 0.1 s, so the scale is 1 + 0.5 * (0.5 - 1) = 0.75. Hold is still set, yet the
    // animator stops in Pressed, so one call takes one transition here.
    animator->Sample(0.05f);
    EXPECT_EQ(animator->currentStateName(), "Pressed");
    EXPECT_NEAR(button->transform().localScale().x, 0.75f, 1e-5) << "the state's clip plays";
    // No time passes, but the waiting trigger is acted on all the same.
    animator->Sample(0);
    EXPECT_EQ(animator->currentStateName(), "Held") << "the trigger set earlier waited for its state";

    // A missing controller file gives null, whereas a missing clip named by a controller is an
    // error, as a case of the next test shows.
    EXPECT_EQ(LoadControllerAsset("ui/none.controller.json", texts.Reader()), nullptr) << "missing is no error";
}

TEST(ControllerFileTest, BadControllerFilesAreRefusedNamingTheFault) {
    // A valid state to build the texts from, so that each is left with the fault it is meant to
    // show.
    const std::string idle = R"({"name": "Idle", "clip": "ui/idle.anim.json"})";
    // Pairs of a file's text and a part of the expected message; they hold std::string because
    // many texts are joined from pieces. A misspelt member is named as unknown, while a repeated
    // one already fails as JSON. A fault inside a clip is reported behind the place that named it,
    // so both files can be found from one message.
    const std::pair<std::string, std::string> cases[] = {
        {"{", "animator controller 'bad': not valid JSON"},
        {"[]", "animator controller 'bad': expected an object"},
        {R"({"states": [], "transitions": []})", "'bad'.states: expected a list of at least one state"},
        {R"({"transitions": []})", ".states: expected a list of at least one state"},
        {R"({"states": [)" + idle + R"(], "state": []})", "'bad': unknown member \"state\""},
        {R"({"states": [)" + idle + R"(], "states": []})", "not valid JSON"},
        {R"({"states": ["Idle"]})", "states[0]: expected an object"},
        {R"({"states": [{"name": "Idle"}]})", "states[0]: a state needs a \"name\" and a \"clip\""},
        {R"({"states": [{"name": 3, "clip": "ui/idle.anim.json"}]})", "states[0].name: expected a text"},
        {R"({"states": [{"name": "", "clip": "ui/idle.anim.json"}]})", "states[0].name: expected a text that is not empty"},
        {R"({"states": [{"name": "Idle", "clip": true}]})", "states[0].clip: expected a text"},
        {R"({"states": [{"name": "Idle", "clip": "ui/gone.anim.json"}]})",
         "states[0].clip: no animation clip named 'ui/gone.anim.json'"},
        {R"({"states": [{"name": "Idle", "clip": "ui/broken.anim.json"}]})",
         "states[0].clip: animation clip 'broken'.loop: expected true or false"},
        {R"({"states": [)" + idle + "," + idle + "]}", "states[1].name: a second state named \"Idle\""},
        {R"({"states": [)" + idle + R"(], "transitions": {}})", ".transitions: expected a list"},
        {R"({"states": [)" + idle + R"(], "transitions": [{"trigger": "Go"}]})",
         "transitions[0]: a transition needs a \"trigger\" and a \"to\""},
        {R"({"states": [)" + idle + R"(], "transitions": [{"trigger": "Go", "to": "Run"}]})",
         "transitions[0].to: no state named \"Run\""},
        {R"({"states": [)" + idle + R"(], "transitions": [{"from": "Walk", "trigger": "Go", "to": "Idle"}]})",
         "transitions[0].from: no state named \"Walk\""},
        {R"({"states": [)" + idle + R"(], "transitions": [{"from": null, "trigger": "Go", "to": "Idle"}]})",
         "transitions[0].from: expected a text"},
        {R"({"states": [)" + idle + R"(], "transitions": [{"trigger": "", "to": "Idle"}]})",
         "transitions[0].trigger: expected a text that is not empty"},
        {R"({"states": [)" + idle + R"(], "transitions": [{"From": "Idle", "trigger": "Go", "to": "Idle"}]})",
         "transitions[0]: unknown member \"From\""},
    };
    for (const auto& [text, message] : cases) {
        // Each case starts from fresh texts plus one broken clip, whose "loop" of 1 is no bool.
        // The clip does harm just in the case that names it, since the others never ask for it.
        Texts texts = ButtonClips();
        texts.files["ui/broken.anim.json"] = R"({"loop": 1})";
        texts.files["bad.controller.json"] = text;
        // Faults in the JSON, in the controller and in a clip must all arrive as
        // std::runtime_error or a type derived from it; another type would escape this catch and
        // end the test.
        try {
            LoadControllerAsset("bad.controller.json", texts.Reader());
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace zef::engine
