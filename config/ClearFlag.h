#pragma once
// Which stages have been cleared in which difficulty mode, kept in the gzip file "flag".

#include <array>
#include <cstdint>
#include <string>

namespace trenzel {

class IClearFlag {
public:
    virtual ~IClearFlag() = default;
    // Bit s - 1 of a mode's value is set once stage s (1-5) was cleared in that mode.
    // Throws std::runtime_error("ClearFlag::get()") for a mode outside 0-4.
    virtual std::int32_t& get(int mode) = 0;
    virtual void save() = 0;
    virtual void load() = 0;
};

class ClearFlag : public IClearFlag {
public:
    static constexpr int modeCount = 5;

    // `path` is the flag file, relative to the working directory by default.
    explicit ClearFlag(std::string path = "flag");

    std::int32_t& get(int mode) override;
    std::int32_t get(int mode) const;
    // Failures to open or write are silent: the flags stay in memory.
    void save() override;
    // A missing file keeps the values; a short or broken one leaves every value it could not
    // read completely at 0.
    void load() override;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::array<std::int32_t, modeCount> values_{};
};

} // namespace trenzel
