#pragma once
// Contacts of the monsters with blocks and spirits: eating, dying, chimes and the score.
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

#include <vector>

class GameObstacles;
class GameRoles;
class GameScene;
class GameSprite;

/// The run's contacts and the chime scale of quick eats; only this part climbs or resets the scale.
class RunCollision {
public:
    explicit RunCollision(GameScene& run) : run_(run) {}

    /// At most one block contact a frame: B is asked first.
    void checkcollision();
    /// Eats the block: burst, chime, score, and it leaves play.
    void collisionCallBack(GameObstacles* block);
    void playCollisionSounds();
    void addScore(engine::Node* node);
    void goalAction(engine::Sprite* ripple);
    /// Spirit handling of a moving frame: collects every on-screen spirit a monster touches.
    void collisionWithSprite();
    /// Scores one collected spirit and raises the stored collection progress.
    void collisionWithSprite(GameSprite* spirit);
    void adjustPositionCollision(int who, GameObstacles* block);
    /// One monster touching one block: eat, tutorial freeze, or death.
    void handleBlockContact(GameRoles* role, GameObstacles* block);
    /// Takes a touched spirit off the screen list, scores it and flies it to the goal icon.
    void collectSpirit(GameSprite* spirit, bool byA);
    /// The chime timer: a pause between eats starts the scale over.
    void setMyTimerControl(float dt);

    /// The next eat's chime, 1 to 11.
    int comboLevel() const { return comboLevel_; }

private:
    GameScene& run_;
    int comboLevel_ = 1;
    /// The blocks' boxes of this step, in the order of the list; kept to reuse its storage.
    std::vector<engine::Rect> blockBoxes_;
};
