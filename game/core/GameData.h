#pragma once

/// Process-wide state that outlives a scene: the run's score, the switches, the monsters' colours and the
/// values screens hand to each other. Created on first use and never destroyed; nothing here is saved.
struct GameData {
    static GameData* getInstance();

    /// Puts every field back to its fresh-process value (a new test, or a fresh start).
    void resetToDefaults() { *this = GameData(); }

    int score = 0;
    int lastScore = 0;
    bool soundOn = true;
    bool musicOn = true;
    int holidayEffectCount = 0;
    int shareReviveRequested = 0;
    bool enteredBackground = false;
    int guideExitTarget = 0;
    int spriteDialogFromCollection = 0;
    bool titleMoveInPending = false;
    int interstitialCounter = 0;
    int newSpriteCount = 0;
    // Only meaningful once a run has unlocked a spirit; zero rather than garbage until then.
    int newSpriteKind = 0;
    int roleColorA = 2;
    int roleColorB = 3;
    bool guideMode = false;
    int menuLocked = 0;
    int newRecord = 0;
};
