// The game-wide state: one block in static storage, zero at program start (apart from the
// shake table), shared by every scene and battle pass under these names. Scenes switch by
// plain assignments to it. Tests call Reset() for a fresh start.
#pragma once

#include <cstdint>

#include "game/battle/battle_object.h"
#include "game/image_list.h"
#include "game/input_record.h"
#include "game/weapon_record.h"

class CFont;
class CFontBuffer;
class CFontSprite;
class CSurface;
class CTexture;
class BGMusic;
class WaveStoredSound;
class State;
struct KeyConfig;

// `scene`; any other value updates and draws nothing but the cleared screen.
enum Scene : int {
    kSceneOpening = 0,
    kSceneTitle = 1,
    kSceneBattle = 2, // with its pause menu
    kSceneMainMenu = 3,
    kSceneEquipment = 4,
    kSceneSortie = 5,
    kSceneEnding = 9,
};

inline constexpr int kCharacters = 8;
inline constexpr int kCardsPerCharacter = 16;
inline constexpr int kCards = kCharacters * kCardsPerCharacter; // card i = character x 16 + card
inline constexpr int kDescriptionLines = 4;
inline constexpr int kStages = 50;
inline constexpr int kDifficulties = 4;
inline constexpr int kLevels = 99;      // rows of the HP and MP tables
inline constexpr int kExpEntries = 100; // rows of exp.dat
// A word of the name and description tables, with its zero.
inline constexpr int kDataTextBytes = 100;
inline constexpr int kObjectTable = 2000;
inline constexpr int kMapSize = 100; // tiles on a side, at most
inline constexpr int kShakeSteps = 20;
inline constexpr int kStateCount = 3;

struct GameState {
    // ---- The hooks' objects (made by GameInit and GameMain, deleted when GameMain ends).
    KeyConfig* keyConfig;
    State* states[kStateCount]; // 0 PrepareResourceState, 1 MainLoopState, 2 FinalizeState
    int currentState;
    int softResetRequest;        // F12; served at the end of the next main-loop frame
    BGMusic* musicList;          // 14 tracks, one loaded at a time
    WaveStoredSound* effectList; // 49 effects, all loaded at start-up

    // ---- Resources (PrepareResourceState), owned by the engine's module lists.
    CTexture* images[kImageCount]; // by ImageOf(key)
    CSurface* depthBuffer;
    CFontBuffer* fontBuffer;
    CFontSprite* fontSprite; // kept, never drawn
    CFont* mainFont;         // every text of the game: 18, bold
    CFont* largeFont;        // kept, never drawn

    // ---- Flow and counters.
    int scene;
    InputRecord input;
    int frameRandom;  // rand() of this frame
    int frameCounter; // +1 at the start of every draw half, never reset
    int loadRequest;  // scene 3: read the tables; scene 2: (re)load the stage
    int menuRow;      // main-menu entry, equipment row, sortie step
    int cursorX;      // grid cursor of the equipment and sortie screens
    int cursorY;
    int difficultyColumn;
    int difficultyRow;
    int equipMode; // 0 choosing a row, 1 choosing in the grid
    int openingStep;
    int openingTimer;
    int openingAlpha;
    int endingStep;
    int endingTimer;
    int endingAlpha[6];
    float cameraX; // screen position of the view's top-left in the isometric view
    float cameraY;
    int shakeCounter; // index into shakeTable, counts down to 0
    int shakeTable[kShakeSteps] = {0,  0,   2,  -2,  4,  -4,  6,  -6,  8,  -8,
                                   10, -10, 12, -12, 14, -14, 16, -16, 18, -18};

    // ---- Selection and progress (the save tables).
    int character;                                     // 0-7
    int difficulty;                                    // 0 Easy, 1 Normal, 2 Hard, 3 Frantic
    int stage;                                         // 1-50
    int characterUnlocked[kCharacters];                // sys1
    int cardUnlocked[kCardsPerCharacter][kCharacters]; // [card][character], sys2
    int equippedCard1[kCharacters];                    // sys3
    int equippedCard2[kCharacters];
    int characterExp[kCharacters]; // sys4
    int characterLevel[kCharacters];
    int stageOpen[kStages];                  // sys5, by stage - 1
    int clearRecord[kStages][kDifficulties]; // [stage - 1][difficulty], sys6

    // ---- Data tables (read only).
    int expTable[kExpEntries];
    int expTableLoaded;
    char characterNames[kCharacters][kDataTextBytes];
    char cardNames[kCards][kDataTextBytes];
    char cardDescriptions[kCards][kDescriptionLines][kDataTextBytes];
    int cardUnlockLevel[kCardsPerCharacter][kCharacters]; // [card][character]
    int hpTable[kLevels][kCharacters];                    // [level][character]
    int mpTable[kLevels][kCharacters];
    WeaponRecord weaponTable[kCards];

    // ---- The battle.
    BattleObject objects[kObjectTable];
    BattleObject objectSwap; // the depth sort's scratch record
    int objectCount;         // records the battle loops visit: 800-1100 by stage
    int playerIndex;         // the player's record, found after every depth sort
    int battleFrame;
    int framesSinceShot;
    int shotToggle;         // flipped by some cards with every shot, never reset
    float difficultyFactor; // D = difficulty + 1
    float speedFactor;      // S = 0.3 x difficulty + 1.4
    float moveFactor;
    float shiftFactor;
    float characterSpeed;
    int paused;
    int pauseCursor;
    int wave;
    int stageExp;
    int stageCleared;
    int clearTimer;
    int gameOver;
    int gameOverTimer;
    int tileSet;
    int mapWidth;
    int mapHeight;
    int tileMap[kMapSize][kMapSize]; // [x][y]
    float tileScreenX[kMapSize][kMapSize];
    float tileScreenY[kMapSize][kMapSize];

    // Everything back to the program-start state (zero, and the shake table). Pointers are
    // forgotten, not released.
    void Reset();
};

// The one game-wide state.
extern GameState game;
