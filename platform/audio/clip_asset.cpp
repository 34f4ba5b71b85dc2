/*
 * Turns asset paths into shared clips, and clips back into asset paths for scene files. load_clip
 * registers the loader if needed and asks Resources for the clip; load_clip_file does the finding
 * and decoding. The path travels inside the shared pointer's deleter, so the codec can write a
 * clip field from the pointer alone.
 */
#include "platform/audio/clip_asset.h"

namespace bw {

namespace {

// Deleter of the shared pointer handed out for a loaded clip: it keeps the decoded clip
// alive and carries the asset path, which std::get_deleter reads back for writing.
struct AssetClipOwner {
    std::shared_ptr<const AudioClip> clip;
    std::string asset_path;
    // Only drops this owner's reference. The raw pointer belongs to `clip`, so deleting it here
    // would free it twice.
    void operator()(const AudioClip*) { clip.reset(); }
};

bool is_safe_asset_path(std::string_view path) {
    // Tests the text alone: "../x" is refused, and so is "sounds/a..b".
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos;
}

std::shared_ptr<AudioClip> load_clip_file(Resources& resources, std::string_view path,
                                          std::string& error) {
    if (!is_safe_asset_path(path)) {
        error = "bad sound asset path \"" + std::string(path) + "\"";
        return nullptr;
    }
    std::filesystem::path file = resources.find_file(path, {".wav"});
    if (file.empty()) {
        error = "no sound file " + (resources.assets_dir() / (std::string(path) + ".wav")).string();
        return nullptr;
    }
    std::shared_ptr<AudioClip> decoded = load_wav(file, &error);
    if (!decoded) return nullptr;
    AudioClip* raw = decoded.get();
    // The aliasing owner keeps `decoded` alive as long as any copy of the result lives.
    return std::shared_ptr<AudioClip>(raw, AssetClipOwner{decoded, std::string(path)});
}

}  // namespace

void register_clip_loader(Resources& resources) {
    if (resources.has_loader<AudioClip>()) return;
    resources.register_loader<AudioClip>(&load_clip_file);
}

AudioClipRef load_clip(Resources& resources, std::string_view asset_path, std::string* error) {
    register_clip_loader(resources);
    return resources.load<AudioClip>(asset_path, error);
}

std::string clip_asset_path(const AudioClipRef& clip) {
    if (!clip) return {};
    const AssetClipOwner* owner = std::get_deleter<AssetClipOwner>(clip);
    // get_deleter gives null unless the pointer was made with exactly this deleter type, as for a
    // clip from make_shared; the path is then empty.
    return owner ? owner->asset_path : std::string();
}

bool Codec<AudioClipRef>::read(const Value& v, AudioClipRef& out, ReadContext& ctx) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    const Value* path = v.find("asset");
    // The size test refuses an object with further keys beside "asset".
    if (!v.is_object() || !path || !path->is_string() || v.size() != 1)
        return ctx.expected("a sound {\"asset\": PATH} or null", v);
    if (!ctx.resources) return ctx.fail("sounds need an assets folder to load from");
    std::string error;
    AudioClipRef clip = load_clip(*ctx.resources, path->as_string(), &error);
    if (!clip) return ctx.fail(error);
    // Assigned only after loading worked, so a failed read leaves `out` as it was.
    out = std::move(clip);
    return true;
}

Value Codec<AudioClipRef>::write(const AudioClipRef& clip) {
    std::string path = clip_asset_path(clip);
    if (path.empty()) return Value();
    Value v = Value::object();
    v.set("asset", Value(std::move(path)));
    return v;
}

}  // namespace bw
