#pragma once
// A value for each difficulty mode: "light", "normal", "heavy", "excess", "future". Every
// difficulty-dependent constant is one of these, and this is the one place a mode is clamped:
// a mode outside 0-4 (a record from elsewhere) reads the nearest end of the table.

namespace trenzel {

template <class T>
class ByMode {
public:
    static constexpr int modes = 5;

    constexpr ByMode(T light, T normal, T heavy, T excess, T future)
        : values_{light, normal, heavy, excess, future}
    {
    }
    constexpr const T& operator[](int mode) const
    {
        return values_[mode < 0 ? 0 : mode >= modes ? modes - 1 : mode];
    }

private:
    T values_[modes];
};

} // namespace trenzel
