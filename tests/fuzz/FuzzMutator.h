#pragma once
// Seeded mutations of text files: the same seed and index always give the same
// input, so any failure can be made again from two numbers.
#include <cstdint>
#include <string>
#include <vector>

#include "TString.h"

namespace nbfuzz {

// The raw bytes of a file.
using Bytes = std::string;

// A small, fast generator (splitmix64) whose sequence is the same on every
// platform and word size.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // A number below `n` (0 when `n` is 0).
    size_t Below(size_t n);
    bool OneIn(size_t n) { return Below(n) == 0; }

private:
    uint64_t m_state;
};

// The generator for input number `index` of a run with `seed`.
Random InputRandom(uint64_t seed, uint64_t index);

Bytes ToBytes(const TString& units);
// The whole units of `bytes`; an odd last byte is left out.
TString ToUnits(const Bytes& bytes);

// What a mutation may draw on: whole files to start from and to splice lines
// out of, and the words that mean something to the reader.
struct Corpus {
    std::vector<Bytes> seeds;
    std::vector<TString> tokens;
};

// A copy of one of the seeds with one to eight stacked mutations: bit flips,
// inserted, deleted and overwritten units, spliced, doubled, swapped and
// dropped lines, changed line breaks, runs of '>' and '<', very long lines,
// lone surrogates, U+FFFF, the reader's own words, a missing, doubled or
// foreign byte order mark, an odd byte count, a cut-off end, UTF-8.
Bytes Mutate(const Corpus& corpus, Random& random);

// A printable form of a file for failure reports: units in C++ notation.
std::string Describe(const Bytes& bytes, size_t maxUnits = 400);

} // namespace nbfuzz
