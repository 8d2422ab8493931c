/*
 * Runs a game as a series of steps. Each step delivers the collisions found after the previous
 * one, exchanges input, updates player records, camera and objects, and starts the next collision
 * phase. The World holds the objects, while the player records hold ships, last positions and
 * continues, from which respawns, the continue screen and the end follow. Ships, stages and
 * screens are made through the hooks. The constructor makes this the current game before it
 * creates anything, and finish() ends play while the world still exists.
 */
#include "world/Game.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include <boost/any.hpp>

#include "config/ClearFlag.h"
#include "config/Config.h"
#include "input/IInputClient.h"
#include "input/InputClientReplay.h"
#include "input/InputMessage.h"
#include "input/Protocol.h"
#include "vesk/Thread.h"
#include "vesk/platform/Platform.h"
#include "world/CollisionThread.h"
#include "world/GameHooks.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Services.h"
#include "world/StateHash.h"

namespace trenzel {

namespace {

GameHooks& baseHooks()
{
    static GameHooks hooks;
    return hooks;
}

// Shared by every game in the process, not kept per game.
Game::ControlsReader controlsReader = readFastForwardControls;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The rotation whose z axis points from the camera's target to its eye: sprites drawn with it
// face the camera.
vesk::matrix44 billboardFor(const vesk::Camera& camera)
{
    // The three vectors become the columns. With the eye at (0, 0, 500), the target at the origin
    // and up along y, d is (0, 0, 1), x is (1, 0, 0) and y is (0, 1, 0). The up vector must not be
    // parallel to d, or the cross product has no direction.
    const vesk::vector4 d = vesk::normalise(camera.getPosition() - camera.getTarget());
    const vesk::vector4 x = vesk::normalise(vesk::cross(camera.getUp(), d));
    const vesk::vector4 y = vesk::cross(d, x);
    vesk::matrix44 m;
    for (int r = 0; r < 3; ++r) {
        m(r, 0) = x[r];
        m(r, 1) = y[r];
        m(r, 2) = d[r];
    }
    return m;
}

} // namespace

Game::Game(const GameSettings& settings, GameHooks* hooks)
    : hooks_(hooks ? hooks : Services::getGameHooks() ? Services::getGameHooks() : &baseHooks()), locator_(*this),
      lastSecond_(vesk::calendarSeconds()), settings_(settings)
{
    // Thrown before the try block, so refusing a second game leaves the current one untouched.
    if (getCurrentGame())
        throw std::runtime_error("Game::Game()");
    setCurrentGame(this);
    try {
        random_ = new vesk::Random(settings_.seed);

        // Collision threads ("thread" − 1 of them), each on a processor of its own. The world
        // sets the grid bounds (−1500 … 1500 on every axis).
        Config* config = Services::getConfig();
        vesk::setPreferredProcessor(vesk::currentThreadHandle(), 0);
        world_ = std::make_unique<World>(config ? config->thread() : 1);
        const int processors = vesk::processorCount();
        // This thread prefers processor 0, so the workers start at 1 and wrap round: with 4
        // processors, workers 0 to 3 get 1, 2, 3 and 0.
        for (int i = 0; i < world_->getThreadCount(); ++i)
            vesk::setPreferredProcessor(world_->getThread(i)->getHandle(), (i + 1) % processors);

        camera_.setPosition(0, 0, 500, 1);
        camera_.setTarget(0, 0, 0, 1);
        camera_.setFieldOfView(60);
        camera_.setFar(10000);
        light_.setPosition(vesk::vector4(1000, 2000, 1000, 1));

        resetWorld();

        if (IInputClient* client = Services::getInputClient()) {
            const int n = client->getSessionCount();
            for (int i = 0; i < n; ++i) {
                vesk::Ref<IInputClient::Session> session = client->getSession(i);
                PlayerRecord r;
                r.index = session->getPlayerIndex();
                r.name = session->getName();
                r.input = session->getStream();
                r.continues = n > 1 ? 4 : 2;
                players_.push_back(r);
            }
        }

        const int n = static_cast<int>(players_.size());
        for (int i = 0; i < n; ++i) {
            createShip(players_[i], players_[i].lastPosition);
            // Spreads the ships down from y = 120 in equal whole-number gaps: three players start
            // at 120, 0 and −120. A lone player is skipped, which also keeps n − 1 from being
            // zero.
            if (n > 1 && players_[i].ship) {
                const vesk::vector4 at(0, static_cast<float>(120 - i * (240 / (n - 1))), 0, 1);
                players_[i].ship->call("setPosition", boost::any(at));
            }
        }

        inputSender_ = new InputStateSender(&locator_);
        hooks_->createBloom(*this);

        // Settings from 2 to 5 pick that stage; any other value starts at 1. clearStage() looks at
        // the setting again, where 0 means going on from stage to stage.
        stage_ = settings_.stage >= 2 && settings_.stage <= 5 ? settings_.stage : 1;
        hooks_->createStage(*this, stage_);
    } catch (...) {
        // Objects built so far may still reach the game while they are deleted.
        world_.reset();
        setCurrentGame(nullptr);
        resetWorld();
        throw;
    }
}

Game::~Game()
{
    // Finished while the world is still reachable: the last messages may create objects (the
    // debris of a destruction still queued), and those register with this game.
    finish();
    // The world then resets the message server.
    world_.reset();
    setCurrentGame(nullptr);
    resetWorld();
    hooks_->releaseFrameCopies(*this);
}

// The hook may return null; the record then has no ship and updatePlayers() counts its steps as
// dead ones.
void Game::createShip(PlayerRecord& record, const vesk::vector4& at)
{
    IPlayer* ship = hooks_->createShip(*this, record.index, record.name, record.input);
    if (ship)
        ship->call("setPosition", boost::any(at));
    record.ship = ship;
}

void Game::setControlsReader(ControlsReader reader) { controlsReader = reader ? reader : readFastForwardControls; }

void Game::update()
{
    // Only a replay reads the controls, so live play keeps to one step per update. Fast-forwarding
    // repeats whole steps and so does not change what a step computes.
    const int steps = getReplayClient() ? fastForwardSteps(controlsReader()) : 1;
    for (int i = 0; i < steps; ++i)
        step();
}

// THE ORDER OF THESE PARTS IS THE GAME: every machine and every replay runs them alike.
void Game::step()
{
    // 1.
    if (paused_ || finished_)
        return;

    // 2. The collision results of the previous step, in sender-id order.
    Clock::time_point t = Clock::now();
    world_->deliverCollisions();
    if (times_)
        times_->collision += secondsSince(t);

    // 3. For the replay header only; nothing below reads it.
    countStep();

    // 4. GL projections computed by objects during the step use the current view.
    camera_.apply();

    // 5. This machine's word goes out; sync returns once every participant's word is there.
    IInputClient* client = Services::getInputClient();
    if (client) {
        const std::uint16_t word = inputSender_->sample();
        client->sendMessage(InputMessage::makeInput(client->getPlayerIndex(), word));
        client->sync();
        // Tested again because the game may have been paused by the time sync() returns. Leaving
        // here takes no input word from the streams and does not advance the frame.
        if (paused_)
            return;
    }

    // 6.
    for (PlayerRecord& r : players_)
        if (r.input)
            r.input->next();

    // 7.
    if (InputClientReplay* replay = getReplayClient())
        if (replay->getRecordLength() == getFrame())
            replay->sendMessage(InputMessage::makeEnd(replay->getPlayerIndex()));

    // 8.
    ++frame_;

    // 9.
    updatePlayers();

    // 10.
    if (getFrame() >= comboEnd_)
        combo_ = 0;

    // 11.
    followCamera();
    // The camera has just moved, so the billboard and the applied view are renewed before the
    // objects update.
    billboard_ = billboardFor(camera_);
    camera_.apply();

    // 12. Every object in ascending id: out of the grid, update, its messages, back in.
    t = Clock::now();
    // Grid time is gathered here and subtracted from the walk, so the two are reported apart. The
    // world's pointer to this local must be cleared before the function returns.
    double grid = 0;
    if (times_)
        world_->setGridTime(&grid);
    world_->walkObjects();
    if (times_) {
        world_->setGridTime(nullptr);
        times_->walk += secondsSince(t) - grid;
        times_->grid += grid;
    }

    // 13.
    t = Clock::now();
    world_->releaseDead();
    if (times_)
        times_->removal += secondsSince(t);

    // 14.
    getMessageServer()->rewind();

    // 15.
    invalidateDrawList();

    // 16. For the other machines of a network game to compare with theirs: the state after this
    // frame, read before the collision threads start. Local play and replays take none, so
    // they pay nothing for the hash.
    if (frame_ % stateLineInterval == 0)
        if (IInputClient* c = Services::getInputClient(); c && c->takesStateLines())
            c->sendMessage(InputMessage::makeState(c->getPlayerIndex(), frame_, hashState(*this, idBase_)));

    // 17. The collision threads work from here until part 2 of the next step.
    t = Clock::now();
    world_->collisionPhase();
    if (times_)
        times_->collision += secondsSince(t);
}

void Game::countStep()
{
    ++stepCount_;
    const std::int64_t now = vesk::calendarSeconds();
    // The step that notices a new second is still counted in the old one. A stall over several
    // seconds counts as a single second.
    if (now != lastSecond_) {
        stepSum_ += stepCount_;
        ++secondCount_;
        stepCount_ = 0;
        lastSecond_ = now;
    }
}

// The whole-number mean over the counted seconds, plus one: 119 steps in 2 seconds give 59 + 1 =
// 60. Before the first second is counted the result is 1, which avoids a division by zero.
int Game::getStepRate() const { return secondCount_ ? stepSum_ / secondCount_ + 1 : 1; }

void Game::updatePlayers()
{
    for (PlayerRecord& r : players_) {
        if (!r.ship)
            continue;
        // Read even in the step that finds the ship killed, so a respawn and the camera use the
        // place where it died. The pointer is then dropped ahead of releaseDead() in the same
        // step.
        r.lastPosition = r.ship->getPosition();
        if (r.ship->isKilled())
            r.ship = nullptr;
    }
    if (players_.size() == 1) {
        PlayerRecord& r = players_[0];
        if (r.ship)
            return;
        ++r.deadFrames;
        // A lone player is not respawned here; the continue screen is opened and the count
        // restarts. If no ship ever returns, 2 continues are spent after 150 and 300 steps, the
        // game-over display comes at 450 and the end message at 660.
        if (r.deadFrames == continueFrames) {
            if (r.continues > 0) {
                --r.continues;
                r.deadFrames = 0;
                hooks_->openContinueScreen(*this);
            } else {
                hooks_->showGameOver(*this);
            }
        }
        if (r.continues == 0 && r.deadFrames == endFrames)
            sendEnd();
        return;
    }
    bool allOut = true;
    int lastOut = 0;
    for (std::size_t i = 0; i < players_.size(); ++i) {
        PlayerRecord& r = players_[i];
        if (!r.ship) {
            ++r.deadFrames;
            // The continue is spent and the count cleared before the spawn. The equality holds for
            // one step only, so a wait costs one continue.
            if (r.deadFrames == respawnFrames && r.continues > 0) {
                --r.continues;
                r.deadFrames = 0;
                spawnPlayer(static_cast<int>(i));
            }
        }
        // Among players who are out, lastOut becomes the smallest dead count: 400 and 90 give 90.
        // Starting from slot 0 is enough, because if that player is still in, allOut is false and
        // lastOut goes unused.
        if (r.ship || r.continues > 0)
            allOut = false;
        else if (i == 0 || r.deadFrames < lastOut)
            lastOut = r.deadFrames;
    }
    // With every ship gone for good, the player who lost last counts the game out as in single
    // play. (Without players nobody is out.)
    if (allOut && !players_.empty()) {
        if (lastOut == gameOverFrames)
            hooks_->showGameOver(*this);
        if (lastOut == endFrames)
            sendEnd();
    }
}

void Game::followCamera()
{
    float x = 0, y = 0;
    if (!players_.empty()) {
        // Dead players count with their last position, so the camera does not jump when a ship is
        // lost.
        for (const PlayerRecord& r : players_) {
            x += r.lastPosition.x;
            y += r.lastPosition.y;
        }
        x /= static_cast<float>(players_.size());
        y /= static_cast<float>(players_.size());
    }
    // The range starts as zero on both axes, which holds the aim at the centre until
    // setCameraRange() is called.
    x = std::min(std::max(x, cameraMin_.x), cameraMax_.x);
    y = std::min(std::max(y, cameraMin_.y), cameraMax_.y);
    vesk::vector4 eye = camera_.getPosition();
    vesk::vector4 target = camera_.getTarget();
    // Each step covers a fortieth of the remaining way: from 0 towards 100 the camera moves 2.5,
    // then 2.4375. Eye and target shift by the same amount, so the viewing direction stays the
    // same.
    const float dx = (x - eye.x) * 0.025f;
    const float dy = (y - eye.y) * 0.025f;
    eye.x += dx;
    eye.y += dy;
    target.x += dx;
    target.y += dy;
    camera_.setPosition(eye);
    camera_.setTarget(target);
}

void Game::invalidateDrawList()
{
    const auto& objects = world_->getObjects();
    drawListLastId_ = objects.empty() ? 0 : objects.rbegin()->first;
    drawListStale_ = true;
}

void Game::refreshDrawList() const
{
    if (!drawListStale_)
        return;
    drawListStale_ = false;
    drawList_.clear();
    for (const auto& entry : world_->getObjects()) {
        // The map is ordered by id, so the first id above the bound ends the scan, and objects
        // registered since the last step wait for the next one.
        if (entry.first > drawListLastId_)
            break;
        // Negative priorities are left out. The negated test keeps zero, and a NaN as well.
        if (!(entry.second->getDrawPriority() < 0.0f))
            drawList_.push_back(entry.second);
    }
}

// Only sends the message; it does not finish the game itself.
void Game::sendEnd()
{
    if (IInputClient* client = Services::getInputClient())
        client->sendMessage(InputMessage::makeEnd(client->getPlayerIndex()));
}

void Game::finish()
{
    if (finished_)
        return;
    // Set before the world finishes, so a second finish(), a step or a spawnPlayer() call made
    // meanwhile returns at once.
    finished_ = true;
    // The list holds plain pointers to objects. Clearing the stale mark too makes a later
    // getDrawList() return the empty list instead of reading the world again.
    drawList_.clear();
    drawListStale_ = false;
    if (Services::hasGraphics())
        light_.disable();
    world_->finish();
    for (PlayerRecord& r : players_)
        r.ship = nullptr;
}

void Game::pushCollideMessage(CollideMessage* message) { world_->pushCollideMessage(message); }

void Game::registerObject(GameObject* object) { world_->registerObject(object); }

GameObject* Game::findObject(unsigned id) { return world_->findObject(id); }

const std::vector<GameObject*>& Game::getSolidsNear(const vesk::vector4& center, float radius, unsigned id)
{
    return world_->getSolidsNear(center, radius, id);
}

const std::vector<GameObject*>& Game::getSolidsNear(const vesk::Box& box, unsigned id)
{
    return world_->getSolidsNear(box, id);
}

const std::map<unsigned, GameObject*>& Game::getObjects() { return world_->getObjects(); }

IPlayer* Game::getPlayer(int i)
{
    if (i < 0 || i >= getPlayerCount())
        return nullptr;
    IPlayer* ship = players_[static_cast<std::size_t>(i)].ship;
    // A ship may be killed during a step before updatePlayers() clears the record, so callers are
    // not given a killed one.
    return ship && !ship->isKilled() ? ship : nullptr;
}

vesk::vector4 Game::getPlayerPosition(int i)
{
    if (i < 0 || i >= getPlayerCount())
        return vesk::vector4(0, 0, 0, 1);
    return players_[static_cast<std::size_t>(i)].lastPosition;
}

// Spends no continue and leaves the dead count alone; updatePlayers() does both for a respawn. A
// slot with a ship is left as it is.
void Game::spawnPlayer(int i)
{
    if (i < 0 || i >= getPlayerCount() || finished_)
        return;
    PlayerRecord& r = players_[static_cast<std::size_t>(i)];
    if (!r.ship)
        createShip(r, r.lastPosition);
}

int Game::getThreadCount() { return world_->getThreadCount(); }

CollisionThread* Game::getThread(int i)
{
    return i >= 0 && i < world_->getThreadCount() ? world_->getThread(i) : nullptr;
}

FrameBuffer* Game::frameCopy(FrameCopy& copy, bool front)
{
    if (!Services::hasGraphics())
        return nullptr;
    // Captures at most once per frame number and per copy; later requests in that frame get the
    // stored pointer, even a null one. The initial −1 lets frame 0 capture too.
    if (copy.frame != frame_) {
        copy.buffer = hooks_->captureFrameCopy(*this, front);
        copy.frame = frame_;
    }
    return copy.buffer;
}

FrameBuffer* Game::getFrontCopy() { return frameCopy(frontCopy_, true); }

FrameBuffer* Game::getBackCopy() { return frameCopy(backCopy_, false); }

void Game::setCameraRange(const vesk::vector4& maximum, const vesk::vector4& minimum)
{
    cameraMax_ = vesk::vector4(maximum.x, maximum.y, 0, 0);
    cameraMin_ = vesk::vector4(minimum.x, minimum.y, 0, 0);
}

float Game::random()
{
    // Each call advances the one generator, so a draw that used it would shift every later value
    // of the game. The check is gone when NDEBUG is defined.
    assert(!drawing_ && "the game's generator is drawn from while drawing");
    return static_cast<float>(random_->nextReal());
}

void Game::addScore(float x)
{
    if (scoreLocked_)
        return;
    // The combo raises the gain in proportion: at 2500 hits, 100 points count as 100 × 1.5 = 150.
    const float gain = x * (static_cast<float>(combo_) / 5000.0f + 1.0f);
    score_ += gain;
    stageScore_ += gain;
}

void Game::addCombo(int n)
{
    if (scoreLocked_)
        return;
    combo_ += n;
    maxCombo_ = std::max(maxCombo_, combo_);
    lastHitFrame_ = frame_;
    // Every hit restarts the full wait: one at frame 100 lets the combo lapse at frame 580.
    comboEnd_ = frame_ + comboFrames;
}

void Game::showStageResult() { hooks_->showStageResult(*this, bossTime_, maxCombo_, stageScore_); }

void Game::clearStage()
{
    // showStageResult() passes on these same values, so it has to run before they are cleared
    // here.
    bossTime_ = 0;
    maxCombo_ = 0;
    stageScore_ = 0;
    if (!isReplaying()) {
        if (IClearFlag* flags = Services::getClearFlag()) {
            // One bit per stage: clearing stage 3 sets 1 << 2 = 4 and keeps the bits already set
            // for this mode. A replay changes nothing here.
            flags->get(settings_.mode) |= 1 << (stage_ - 1);
            flags->save();
        }
    }
    resetWorld();
    // A stage chosen in the settings ends the game once cleared; otherwise the next stage follows,
    // and the ending after the fifth.
    if (settings_.stage != 0) {
        sendEnd();
    } else if (stage_ < 5) {
        ++stage_;
        hooks_->createStage(*this, stage_);
    } else {
        hooks_->openEnding(*this);
    }
}

int Game::getLocalPlayerIndex()
{
    IInputClient* client = Services::getInputClient();
    return client ? client->getPlayerIndex() : 0;
}

void Game::writeRecord()
{
    if (!isReplaying())
        hooks_->writeRecord(*this);
}

InputClientReplay* Game::getReplayClient() { return dynamic_cast<InputClientReplay*>(Services::getInputClient()); }

bool Game::isReplaying() const { return !settings_.replayPath.empty() || getReplayClient(); }

bool Game::ShipLocator::locateShip(int playerIndex, ShipBearing& bearing)
{
    // The participant's index need not equal its slot, and getPlayer() takes the slot, hence the
    // search.
    for (std::size_t i = 0; i < game_.players_.size(); ++i) {
        if (game_.players_[i].index != playerIndex)
            continue;
        IPlayer* ship = game_.getPlayer(static_cast<int>(i));
        vesk::vector4 screen;
        // The aim may already be written when the projection fails, so the caller must go by the
        // result and not by the bearing.
        if (!ship || !game_.hooks_->getShipAim(game_, ship, bearing.aimX, bearing.aimY) ||
            !game_.camera_.projectToScreen(ship->getPosition(), screen))
            return false;
        bearing.screen = sgui::Point(screen.x, screen.y);
        return true;
    }
    return false;
}

void Game::setStepTimes(StepTimes* times) { times_ = times; }

std::string Game::getScoreText() const
{
    char text[32];
    // The cast drops the fraction, so 1234.9 shows as 001234; longer scores are not cut to six
    // digits.
    std::snprintf(text, sizeof text, "%06d", static_cast<int>(score_));
    return text;
}

std::string Game::getReplayTimeText(int recordLength) const
{
    // The fade after a replay's end steps on, eight steps an update when fast: the position
    // stops at the length rather than run past it.
    const int position = std::min(frame_, recordLength);
    char text[64];
    // Counts 60 steps to a second: position 3725 of 7200 reads 1:02 / 2:00.
    std::snprintf(text, sizeof text, "%d:%02d / %d:%02d", position / 3600, position / 60 % 60, recordLength / 3600,
                  recordLength / 60 % 60);
    return text;
}

std::string Game::getComboText() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%d hit", combo_);
    return text;
}

float Game::getComboAlpha() const
{
    // Not clamped: with 300 steps left it gives 2, with 75 it gives 0.5, and after the lapse it is
    // negative.
    return static_cast<float>(comboEnd_ - frame_) / static_cast<float>(comboFadeFrames);
}

float Game::getComboBarLength() const
{
    // Shrinks from 50 at the hit to 0 at the lapse; 240 steps left give 25.
    return 50.0f * static_cast<float>(comboEnd_ - frame_) / static_cast<float>(comboFrames);
}

} // namespace trenzel
