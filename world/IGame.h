#pragma once
// What the rest of the program needs from the game it lives in. Objects reach it through the
// current-game pointer. The process-wide world vectors and matrices live here too, since objects
// read them every step and the game only resets them.

#include <map>
#include <vector>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace vesk {
class Box;
class Light;
class PerspectiveCamera;
} // namespace vesk

namespace trenzel {

class CollideMessage;
class CollisionThread;
class FrameBuffer;
class GameObject;
class IPlayer;

class IGame {
public:
    virtual ~IGame() = default;
    // One step, or up to eight while a replay fast-forwards.
    virtual void update() = 0;
    // The objects in ascending draw priority, then the score.
    virtual void draw() = 0;
    // Stops the collision threads and deletes every object.
    virtual void finish() = 0;
    // No step runs while paused.
    virtual void setPaused(bool paused) = 0;
    virtual bool isPaused() = 0;
    // Queues the message on its receiver at once, or during the collision phase keeps it in the
    // calling thread's buffer until the next step.
    virtual void pushCollideMessage(CollideMessage* message) = 0;
    // The game owns the object from now on.
    virtual void registerObject(GameObject* object) = 0;
    // Null when no live object has that id.
    virtual GameObject* findObject(unsigned id) = 0;
    // The solids near the sphere or box with an id greater than id, once each, in ascending id.
    // The list is the calling thread's and lasts until its next query.
    virtual const std::vector<GameObject*>& getSolidsNear(const vesk::vector4& center, float radius,
                                                          unsigned id) = 0;
    virtual const std::vector<GameObject*>& getSolidsNear(const vesk::Box& box, unsigned id) = 0;
    // Every registered object in id order.
    virtual const std::map<unsigned, GameObject*>& getObjects() = 0;
    virtual int getPlayerCount() = 0;
    // The live ship of player record i, null when there is none.
    virtual IPlayer* getPlayer(int i) = 0;
    // Where the ship of record i is, or was when it died.
    virtual vesk::vector4 getPlayerPosition(int i) = 0;
    // A ship for record i at its last position, unless it has one.
    virtual void spawnPlayer(int i) = 0;
    virtual int getThreadCount() = 0;
    virtual CollisionThread* getThread(int i) = 0;
    // Copies of the GL front and back buffers, taken at most once per frame, on first use.
    virtual FrameBuffer* getFrontCopy() = 0;
    virtual FrameBuffer* getBackCopy() = 0;
    virtual vesk::Light* getLight() = 0;
    virtual vesk::PerspectiveCamera* getCamera() = 0;
    // The rotation that turns sprites toward the camera.
    virtual vesk::matrix44 getBillboard() = 0;
    // The rectangle (x and y of both corners) the camera may follow the ships into.
    virtual void setCameraRange(const vesk::vector4& maximum, const vesk::vector4& minimum) = 0;
    // Steps done.
    virtual int getFrame() = 0;
    // The game's seeded generator, uniform in [0, 1]. Every machine of a game draws the same
    // numbers only if it builds the same objects.
    virtual float random() = 0;
    // 0 "light" … 4 "future".
    virtual int getMode() = 0;
    // While locked, score and hits are not counted.
    virtual bool isScoreLocked() = 0;
    virtual void setScoreLocked(bool locked) = 0;
    // Seconds the stage's boss took.
    virtual void setBossTime(int seconds) = 0;
    virtual float getScore() = 0;
    virtual int getCombo() = 0;
    // Scaled up by the combo.
    virtual void addScore(float x) = 0;
    // Extends the hit chain; it lapses 480 steps after the last hit.
    virtual void addCombo(int n) = 0;
    virtual void showStageResult() = 0;
    // Called by the stage when its last scene is over: the next stage, the ending or the end.
    virtual void clearStage() = 0;
    // This machine's player index.
    virtual int getLocalPlayerIndex() = 0;
    // The replay file of a live game; nothing when replaying.
    virtual void writeRecord() = 0;
};

// The game that exists now, or null. A game sets itself at the end of its construction and
// clears the pointer in its destructor.
IGame* getCurrentGame();
void setCurrentGame(IGame* game);
// The current game; raises std::runtime_error "getGame()" when there is none.
IGame& getGame();
// The current game's frame (0 without one) and whether it is paused (false without one): what a
// network client asks of the screens.
int currentGameFrame();
bool isCurrentGamePaused();

// 2 × random() − 1 of the current game: uniform in [−1, 1].
float signedRandom();

// Process-wide world state, main thread only. Stage scripts set the vectors; the game resets
// them before every stage and when it starts and ends. w of both vectors is always stored as 0.
// Scroll velocity per frame, (−0.5, 0, 0) after a reset.
const vesk::vector4& getScrollVelocity();
void setScrollVelocity(const vesk::vector4& velocity);
// Debris drift per frame², (−0.01, 0, 0) after a reset.
const vesk::vector4& getDebrisDrift();
void setDebrisDrift(const vesk::vector4& drift);
// The root layer reports the first as its matrix and the second as its composed matrix; both
// are the identity after a reset.
const vesk::matrix44& getWorldMatrix();
void setWorldMatrix(const vesk::matrix44& m);
const vesk::matrix44& getWorldMatrix2();
void setWorldMatrix2(const vesk::matrix44& m);
void resetWorld();

} // namespace trenzel
