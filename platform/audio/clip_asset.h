// Clips as assets: the loader that reads "sounds/click" from assets/sounds/click.wav, and
// the codec that lets components have clip fields and clip lists in scene files.
//
// A clip field is written { "asset": "sounds/click" } or null. A clip that came from the
// assets folder remembers its asset path, so it is written back the same way; a clip made
// in code has no asset path and is written as null.
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/clip.h"
#include "platform/core/codec.h"
#include "platform/core/resources.h"

namespace bw {

/// Registers the clip loader on `resources` (once; later calls do nothing).
void register_clip_loader(Resources& resources);

/// Loads (once per engine) the clip at an asset path; nullptr with a one-line `error`
/// naming the file when it is missing or not a readable WAV.
AudioClipRef load_clip(Resources& resources, std::string_view asset_path,
                       std::string* error = nullptr);

/// Asset path a clip was loaded from ("sounds/click"), or empty for clips made in code.
std::string clip_asset_path(const AudioClipRef& clip);

template <>
struct Codec<AudioClipRef> {
    static bool read(const Value& v, AudioClipRef& out, ReadContext& ctx);
    static Value write(const AudioClipRef& clip);
};

}  // namespace bw
