#pragma once
// Flies a ship by one participant's input words: the arrows move it (or, with button 2 held,
// only aim it), buttons 4 and 5 turn the aim (both together snap it to the nearest axis),
// button 0 fires the laser, button 1 locks on while held and fires the volley when released,
// button 3 blasts. The game advances the words; this only reads the current one.

#include "input/IInput.h"
#include "player/Player.h"
#include "world/TControler.h"

namespace trenzel {

class InputControler : public TControler<Player> {
public:
    explicit InputControler(const vesk::Ref<IInput>& input);

    void onUpdate(UpdateMessage* message) override;
    IInput* getInput() const { return input_.get(); }

private:
    vesk::Ref<IInput> input_;
};

} // namespace trenzel
