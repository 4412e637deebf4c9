// The setting a text target runs an input with (item kind, family, model,
// ...), taken from a hash of the whole input rather than from its first
// bytes: every real phone text begins with "BEGIN:", so first bytes would
// give every real seed one and the same setting. The hash gives each seed a
// setting of its own and each mutation a new one; the input is the text,
// all of it.
//
// fuzz/pin_setting.py appends blank lines to a text until the hash gives
// the setting a kept input needs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzzsetup {

struct TextSelector {
    std::uint8_t bytes[4];
    std::uint8_t operator[](std::size_t i) const { return bytes[i]; }
};

// 32-bit FNV-1a over the input, then a final mix so that every byte of the
// selector depends on every byte of the input.
inline TextSelector SelectorOf(const std::uint8_t* data, std::size_t size) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return {{std::uint8_t(h), std::uint8_t(h >> 8), std::uint8_t(h >> 16), std::uint8_t(h >> 24)}};
}

}  // namespace fuzzsetup
