#pragma once
// A participant's word sequence: the input client appends, the ship's controller reads with
// next(), a replay record stores it.

#include <cstdint>
#include <vector>

#include "input/IInput.h"

namespace trenzel {

class InputStream : public BaseInput {
public:
    // A stream that has run dry yields 0 words and grows by them, so a participant that left or
    // a record that ended reads as neutral input.
    void next() override;
    // Reads the serialised form (int32 count, then count uint16 words, little-endian) in place
    // of the sequence. The read position and the two words stay as they are. A count that is
    // negative or unreadable gives an empty sequence; a file holding fewer words than its count
    // claims gives the words it holds, so a damaged file cannot make the stream allocate what
    // the file never contained.
    void load(gzFile file) override;
    void save(gzFile file) override;

    void append(std::uint16_t word) { words_.push_back(word); }
    // In one piece, for the readers: `count` words from little-endian byte pairs, and `count`
    // zero words (those a record declares but lacks, up to a million and more).
    void appendLittleEndian(const unsigned char* bytes, std::size_t count);
    void appendZeros(std::size_t count) { words_.resize(words_.size() + count, 0); }
    std::size_t size() const { return words_.size(); }
    // Index of the word that the next next() reads.
    std::size_t getPosition() const { return position_; }
    const std::vector<std::uint16_t>& getWords() const { return words_; }

private:
    std::vector<std::uint16_t> words_;
    std::size_t position_ = 0;
};

} // namespace trenzel
