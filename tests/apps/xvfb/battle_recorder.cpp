#include "battle_recorder.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "game/battle/battle.h"
#include "game/battle/view.h"
#include "game/data_path.h"
#include "game/data_tables.h"
#include "game/input_record.h"
#include "game/key_config.h"
#include "game/random.h"
#include "game/save_tables.h"
#include "game/scenes.h"
#include "game/state.h"
#include "play/policy.h"
#include "win32/win32_kernel.h"

namespace velkan_e2e {
namespace {

constexpr int kControls = 9;
// The test drive's name of each input pair's default key.
constexpr const char* kKeyNames[kControls] = {"Left", "Up",         "Right", "Down", "Z",
                                              "X",    "Left_Shift", "C",     "P"};
constexpr int kStageColumns = 10;

unsigned ControlsOf(const std::string& keys) {
    std::istringstream words(keys);
    unsigned held = 0;
    for (std::string name; words >> name;) {
        const auto* found = std::find(std::begin(kKeyNames), std::end(kKeyNames), name);
        if (found == std::end(kKeyNames)) throw std::invalid_argument("no control: " + name);
        held |= 1u << (found - std::begin(kKeyNames));
    }
    return held;
}

const KeyConfig& DefaultKeys() {
    static const KeyConfig config = [] {
        KeyConfig keys{};
        SetDefaultKeys(keys);
        return keys;
    }();
    return config;
}

// The controls an input record holds now.
unsigned HeldIn(const InputRecord& input) {
    unsigned held = 0;
    for (int k = 0; k < kControls; ++k)
        held |= IsHeld(input, k) ? 1u << k : 0;
    return held;
}

const BattleObject& Player() {
    return game.objects[std::clamp(game.playerIndex, 0, kObjectTable - 1)];
}

// The direction keys whose walk points most nearly along (dx, dy) on the map: Up walks
// toward -x -y, Right toward +x -y, and two keys between their directions.
unsigned WalkToward(float dx, float dy) {
    struct Way {
        float x, y;
        unsigned keys;
    };
    constexpr unsigned kL = 1u << kInputLeft, kU = 1u << kInputUp, kR = 1u << kInputRight,
                       kD = 1u << kInputDown;
    constexpr float s = 0.7071068f;
    constexpr Way kWays[8] = {{-s, -s, kU},     {s, -s, kR},     {s, s, kD},      {-s, s, kL},
                              {0, -1, kU | kR}, {1, 0, kR | kD}, {0, 1, kD | kL}, {-1, 0, kL | kU}};
    unsigned best = 0;
    float bestDot = -2;
    const float length = std::hypot(dx, dy);
    if (length < 1) return 0;
    for (const Way& way : kWays) {
        const float dot = (way.x * dx + way.y * dy) / length;
        if (dot > bestDot) {
            bestDot = dot;
            best = way.keys;
        }
    }
    return best;
}

} // namespace

BattleRecorder::BattleRecorder(const BattleStart& start) {
    game.Reset();
    SetDataRoot(start.folder.c_str());
    ReadExpTable();
    game.objectCount = 1000;
    game.expTableLoaded = 1;
    // The main menu entered with a load request.
    ReadSaveTables();
    ReadMenuDataTables();
    game.character = start.character;

    // The sortie's stage step with the cursor on the stage; Z newly pressed in this frame.
    game.scene = kSceneSortie;
    game.menuRow = 1;
    game.difficultyRow = start.difficulty % 2;
    game.difficultyColumn = start.difficulty / 2;
    game.difficulty = start.difficulty;
    game.cursorX = (start.stage - 1) % kStageColumns;
    game.cursorY = (start.stage - 1) / kStageColumns;
    game.frameCounter = start.sortieFrame - kLoadingPresents;
    game.input = InputRecord{};
    game.input.pairs[kInputZ].now = 1;
    game.frameRandom = GameRand();
    UpdateSortie();
    if (game.scene != kSceneBattle) throw std::runtime_error("the sortie did not start the battle");
    crt_srand(kBattleSeed); // as the real program's test seed does at this point
    game.frameCounter += 1;
    SetBattleCamera();
    DrawBattle();
    frame_ = start.sortieFrame + 1;
    last_ = 0; // the sortie's Z is the script's own line
}

void BattleRecorder::Step(unsigned held) {
    // The keyboard as the held keys leave it: binding k of the configuration (in its own
    // order) is the key of input pair kPairOfBinding[k].
    static constexpr int kPairOfBinding[kKeyBindings] = {kInputUp,    kInputDown, kInputLeft,
                                                         kInputRight, kInputZ,    kInputX,
                                                         kInputShift, kInputC,    kInputP};
    std::uint8_t keys[kKeyTableSize] = {};
    for (int k = 0; k < kKeyBindings; ++k) {
        if ((held >> kPairOfBinding[k]) & 1u) keys[DefaultKeys().keys[k].code] = 1;
    }
    game.input = ResolveInput(game.input, DefaultKeys(), keys, JoystickState{});

    // The script holds the keys pressed, whatever the Left/Right rule made of them.
    for (int k = 0; k < kControls; ++k) {
        const bool was = (last_ >> k) & 1u;
        const bool is = (held >> k) & 1u;
        if (is && !was) lastFrom_[k] = frame_;
        if (was && !is) {
            script_ += "keys " + std::to_string(lastFrom_[k]) + "-" + std::to_string(frame_ - 1) +
                       " " + kKeyNames[k] + "\n";
        }
    }
    last_ = held;

    // The main loop's frame.
    game.frameRandom = GameRand();
    switch (game.scene) {
    case kSceneBattle:
        UpdateBattle();
        break;
    case kSceneMainMenu:
        UpdateMainMenu();
        break;
    default:
        break; // the ending and the rest play no part in the recorded battle
    }
    game.frameCounter += 1;
    SetBattleCamera();
    if (game.scene == kSceneBattle) DrawBattle();
    ++frame_;
}

void BattleRecorder::Hold(const std::string& keys, int frames) {
    const unsigned held = ControlsOf(keys);
    for (int i = 0; i < frames; ++i)
        Step(held);
}

bool BattleRecorder::Play(int limit, const std::function<bool()>& done) {
    velkan::play::Policy policy;
    velkan::play::StartPolicy(policy, kBattleSeed);
    for (int i = 0; i < limit; ++i) {
        Step(HeldIn(velkan::play::DecideInput(policy, game.input)));
        if (done()) return true;
    }
    return false;
}

bool BattleRecorder::Charge(int limit, const std::function<bool()>& done) {
    for (int i = 0; i < limit; ++i) {
        const BattleObject& player = Player();
        const BattleObject* nearest = nullptr;
        float nearestDistance = 0;
        const int visited = std::clamp(game.objectCount, 0, kObjectTable);
        for (int k = 0; k < visited; ++k) {
            const BattleObject& o = game.objects[k];
            if (o.alive != 1 || o.type != kObjectEnemy) continue;
            const float d = std::hypot(o.x - player.x, o.y - player.y);
            if (nearest == nullptr || d < nearestDistance) {
                nearest = &o;
                nearestDistance = d;
            }
        }
        Step(nearest != nullptr ? WalkToward(nearest->x - player.x, nearest->y - player.y) : 0);
        if (done()) return true;
    }
    return false;
}

std::string BattleRecorder::Script() const {
    std::string script = script_;
    for (int k = 0; k < kControls; ++k) {
        if ((last_ >> k) & 1u) {
            script += "keys " + std::to_string(lastFrom_[k]) + "-" + std::to_string(frame_ - 1) +
                      " " + kKeyNames[k] + "\n";
        }
    }
    return script;
}

} // namespace velkan_e2e
