// The tween module: timed moves of objects (tween.h) and the camera fade (camera_fade.h).
#pragma once

namespace bw {

/// Registers the module's reflected types. Tweens and the fade are engine subsystems made on
/// first use (Tweens::of, CameraFade::of), so there is nothing a scene file names yet; game
/// set-up calls this like every module's registration.
void register_tween_types();

}  // namespace bw
