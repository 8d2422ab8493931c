#include "tools/mediagen/Music.h"

#include "tools/mediagen/Ogg.h"
#include "tools/mediagen/Score.h"
#include "tools/mediagen/Synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace trenzel::mediagen {

std::vector<std::string> musicNames()
{
    std::vector<std::string> names;
    for (const SongPlan& p : songPlans()) names.push_back(p.name);
    return names;
}

void writeMusic(const std::string& name, const std::string& dir)
{
    const auto& plans = songPlans();
    auto it = std::find_if(plans.begin(), plans.end(), [&](const SongPlan& p) { return p.name == name; });
    if (it == plans.end()) throw std::runtime_error("writeMusic(): unknown piece " + name);
    const SongPlan& plan = *it;

    // Render past the end, then fold everything that rings on beyond it (releases, echoes, the
    // room) onto the start: the game loops the file, and the end then flows into the start.
    const size_t tail = static_cast<size_t>(6.0 * kRate);
    std::vector<double> left, right;
    render(plan, compose(plan), tail, left, right);
    const size_t length = left.size() - tail;
    for (size_t i = 0; i < tail; ++i) {
        left[i] += left[length + i];
        right[i] += right[length + i];
    }
    left.resize(length);
    right.resize(length);

    double peak = 0;
    for (size_t i = 0; i < length; ++i) peak = std::max(peak, std::max(std::fabs(left[i]), std::fabs(right[i])));
    double gain = peak > 0 ? 1.0 / peak : 1.0;
    std::vector<float> l(length), r(length);
    for (size_t i = 0; i < length; ++i) {
        l[i] = static_cast<float>(softClip(left[i] * gain, 1.3) * 0.9);
        r[i] = static_cast<float>(softClip(right[i] * gain, 1.3) * 0.9);
    }
    int serial = 0x7472 + static_cast<int>(it - plans.begin());
    writeOgg(dir + "/" + plan.name, l, r, serial, plan.title);
}

} // namespace trenzel::mediagen
