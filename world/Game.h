#pragma once
// One game, from "start" (or the start of a replay) to the return to the title: its objects,
// grid and collision threads (the World), its camera and light, its seeded generator, one record
// per player slot, and the score. The game screen creates it, updates and draws it every frame,
// and ends it with finish(), writeRecord() and deletion.
//
// A game is a function of its settings, its seed and every participant's input words. THE ORDER
// OF THE STEP (step()) MUST NEVER CHANGE, and no step may read the clock, the frame rate or the
// processor count for anything that decides the game: every machine of a network game and every
// replay must compute the same frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vesk/Camera.h"
#include "vesk/Light.h"
#include "vesk/Object.h"
#include "vesk/Random.h"
#include "input/IInput.h"
#include "input/InputStateSender.h"
#include "world/FastForward.h"
#include "input/GameSettings.h"
#include "world/IGame.h"
#include "world/Object.h"
#include "vesk/RefCounter.h"
#include "world/World.h"

namespace trenzel {

class GameHooks;
class IInputClient;
class InputClientReplay;

// Wall-clock seconds spent in the parts of the step, for the headless runner's report.
struct StepTimes {
    // Updates and message handling (the object walk without its grid updates).
    double walk = 0;
    // Taking solids out of the grid and putting them back.
    double grid = 0;
    // The collision phase and the delivery of its messages.
    double collision = 0;
    // Deleting the objects killed in the step before.
    double removal = 0;
};

class Game : public IGame, public RefCounter {
public:
    struct PlayerRecord {
        int index = 0;
        std::string name;
        vesk::Ref<IInput> input;
        // The live ship, null while dead.
        IPlayer* ship = nullptr;
        // The ship's position, kept every step while it lives.
        vesk::vector4 lastPosition{0, 0, 0, 1};
        int continues = 0;
        int deadFrames = 0;
    };

    // Steps without a ship before the continue screen (one player) and before a respawn
    // (several); when the game-over display appears and when the game ends.
    static constexpr int continueFrames = 150;
    static constexpr int respawnFrames = 120;
    static constexpr int gameOverFrames = 150;
    static constexpr int endFrames = 360;
    // A hit chain lapses this many steps after the last hit; its text fades over the last
    // comboFadeFrames of them.
    static constexpr int comboFrames = 480;
    static constexpr int comboFadeFrames = 150;

    // Becomes the current game; a second one raises "Game::Game()". The participants come from
    // the current input client, the "thread" setting from the configuration (1 without one).
    // hooks null: those in Services, or a base that creates nothing. The hooks outlive the game.
    explicit Game(const GameSettings& settings, GameHooks* hooks = nullptr);
    // Finishes the game if that was not done and stops being the current game.
    ~Game() override;

    void update() override;
    void draw() override;
    void finish() override;
    void setPaused(bool paused) override { paused_ = paused; }
    bool isPaused() override { return paused_; }
    void pushCollideMessage(CollideMessage* message) override;
    void registerObject(GameObject* object) override;
    GameObject* findObject(unsigned id) override;
    const std::vector<GameObject*>& getSolidsNear(const vesk::vector4& center, float radius, unsigned id) override;
    const std::vector<GameObject*>& getSolidsNear(const vesk::Box& box, unsigned id) override;
    const std::map<unsigned, GameObject*>& getObjects() override;
    int getPlayerCount() override { return static_cast<int>(players_.size()); }
    IPlayer* getPlayer(int i) override;
    vesk::vector4 getPlayerPosition(int i) override;
    void spawnPlayer(int i) override;
    int getThreadCount() override;
    CollisionThread* getThread(int i) override;
    FrameBuffer* getFrontCopy() override;
    FrameBuffer* getBackCopy() override;
    vesk::Light* getLight() override { return &light_; }
    vesk::PerspectiveCamera* getCamera() override { return &camera_; }
    vesk::matrix44 getBillboard() override { return billboard_; }
    void setCameraRange(const vesk::vector4& maximum, const vesk::vector4& minimum) override;
    int getFrame() override { return frame_; }
    float random() override;
    int getMode() override { return settings_.mode; }
    bool isScoreLocked() override { return scoreLocked_; }
    void setScoreLocked(bool locked) override { scoreLocked_ = locked; }
    void setBossTime(int seconds) override { bossTime_ = seconds; }
    float getScore() override { return score_; }
    int getCombo() override { return combo_; }
    void addScore(float x) override;
    void addCombo(int n) override;
    void showStageResult() override;
    void clearStage() override;
    int getLocalPlayerIndex() override;
    void writeRecord() override;

    // One step of the game (update() runs one, or several while a replay fast-forwards).
    void step();

    const GameSettings& getSettings() const { return settings_; }
    // The hooks this game was made with.
    GameHooks& getHooks() const { return *hooks_; }
    // The last object id before this game's first object: ids less this base are the same in
    // every process that plays the game, whatever it made before.
    unsigned getIdBase() const { return idBase_; }
    // The stage being played, 1 to 5.
    int getStage() const { return stage_; }
    const std::vector<PlayerRecord>& getPlayerRecords() const { return players_; }
    float getStageScore() const { return stageScore_; }
    int getMaxCombo() const { return maxCombo_; }
    int getBossTime() const { return bossTime_; }
    int getLastHitFrame() const { return lastHitFrame_; }
    int getComboEnd() const { return comboEnd_; }
    // The objects the last step left to draw, in id order.
    const std::vector<GameObject*>& getDrawList() const
    {
        refreshDrawList();
        return drawList_;
    }
    World& getWorld() { return *world_; }
    // Whether the current input client plays a record or the settings name one.
    bool isReplaying() const;
    // The current input client when it plays a record, else null.
    static InputClientReplay* getReplayClient();
    // Steps per wall-clock second over the game, as the replay header keeps it.
    int getStepRate() const;

    // The score display's texts: "%06d" of the score, the replay position and length, "%d hit".
    std::string getScoreText() const;
    std::string getReplayTimeText(int recordLength) const;
    std::string getComboText() const;
    // The hit text's alpha, (comboEnd − frame) ÷ 150, and the length of its bar.
    float getComboAlpha() const;
    float getComboBarLength() const;

    // Accumulates the time of each part of the step from now on; null stops.
    void setStepTimes(StepTimes* times);

    // Where update() reads the fast-forward controls of a replay (the devices by default).
    using ControlsReader = FastForwardControls (*)();
    static void setControlsReader(ControlsReader reader);

private:
    // Without a GL context (headless) it only computes its matrices.
    class Camera : public vesk::PerspectiveCamera {
    public:
        void apply() override;
    };
    struct FrameCopy {
        int frame = -1;
        FrameBuffer* buffer = nullptr;
    };
    // Tells the input sampler where this machine's ship is and aims.
    class ShipLocator : public IShipLocator {
    public:
        explicit ShipLocator(Game& game) : game_(game) {}
        bool locateShip(int playerIndex, ShipBearing& bearing) override;

    private:
        Game& game_;
    };

    void createShip(PlayerRecord& record, const vesk::vector4& at);
    void updatePlayers();
    void followCamera();
    void invalidateDrawList();
    void refreshDrawList() const;
    void countStep();
    void sendEnd();
    FrameBuffer* frameCopy(FrameCopy& copy, bool front);
    void drawScore();

    // First, so that it is read before the game makes any object.
    unsigned idBase_ = Object::getLastId();
    GameHooks* hooks_;
    ShipLocator locator_;
    vesk::Ref<InputStateSender> inputSender_;
    bool paused_ = false;
    // The objects, dead lists, grid, candidate buffers and collision threads.
    std::unique_ptr<World> world_;
    std::vector<PlayerRecord> players_;
    FrameCopy frontCopy_;
    FrameCopy backCopy_;
    // Made when a draw asks for it, of the objects there at the end of the last step (the largest
    // id then bounds them): a fast-forward replay steps several times per draw, and the list
    // reads every object.
    mutable std::vector<GameObject*> drawList_;
    mutable bool drawListStale_ = false;
    unsigned drawListLastId_ = 0;
    vesk::matrix44 billboard_;
    Camera camera_;
    vesk::Light light_;
    vesk::vector4 cameraMax_{0, 0, 0, 0};
    vesk::vector4 cameraMin_{0, 0, 0, 0};
    vesk::Ref<vesk::IRandom> random_;
    int frame_ = 0;
    int stage_ = 1;
    // Steps counted in the current wall-clock second, for the replay header only.
    int stepCount_ = 0;
    std::int64_t lastSecond_ = 0;
    int stepSum_ = 0;
    int secondCount_ = 0;
    float score_ = 0;
    int combo_ = 0;
    float stageScore_ = 0;
    int maxCombo_ = 0;
    int bossTime_ = 0;
    int lastHitFrame_ = 0;
    int comboEnd_ = 0;
    bool scoreLocked_ = false;
    GameSettings settings_;
    bool finished_ = false;
    // Drawing must never change the game: random() asserts against it.
    bool drawing_ = false;
    StepTimes* times_ = nullptr;
};

} // namespace trenzel
