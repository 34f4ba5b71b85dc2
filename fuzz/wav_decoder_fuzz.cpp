// Feeds arbitrary bytes to the WAV decoder: it must reject or decode, never crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/clip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto clip = bw::parse_wav(std::span(data, size), "fuzz.wav", &error);
    if (clip && clip->samples().size() != static_cast<std::size_t>(clip->frame_count()) *
                                              static_cast<std::size_t>(clip->channels()))
        __builtin_trap();
    if (!clip && error.empty()) __builtin_trap();
    return 0;
}
