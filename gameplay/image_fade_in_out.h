// ImageFadeInOut: makes a tap-here image pulse for as long as its object is shown: its
// alpha steps up 0, 0.1, ... 1 over fadeInTime, holds 0.2 s, steps down over fadeOutTime,
// and starts again (red, green and blue are kept).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class Image;

class ImageFadeInOut : public Component {
public:
    Ref<Image> taphere;
    float fadeInTime = 2;
    float fadeOutTime = 2;

    Sequence FadeIn();
    Sequence FadeOut();

    static void describe(Describe<ImageFadeInOut>& d);

protected:
    /// Each time the object is shown the pulse starts over from the fade-in.
    void on_enable() override;

private:
    void set_alpha(float a);
};

}  // namespace bw
