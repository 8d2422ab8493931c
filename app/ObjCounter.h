#pragma once
// "obj: %d": the game objects alive now.

#include "app/Readout.h"

namespace trenzel {

class Config;

class ObjCounter : public Readout {
public:
    ObjCounter(sgui::Window* parent, const Config& config);

    void draw() override;

private:
    const Config& config_;
};

} // namespace trenzel
