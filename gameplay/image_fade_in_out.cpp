/*
 * Pulses an image's alpha through two sequences that start each other: FadeIn ends by starting
 * FadeOut, and FadeOut by starting FadeIn. Enabling the object sets the cycle going.
 */
#include "gameplay/image_fade_in_out.h"

#include "platform/ui/graphics.h"

namespace bw {

void ImageFadeInOut::describe(Describe<ImageFadeInOut>& d) {
    d.field("taphere", &ImageFadeInOut::taphere)
        .field("fadeInTime", &ImageFadeInOut::fadeInTime)
        .field("fadeOutTime", &ImageFadeInOut::fadeOutTime)
        .method("FadeIn", &ImageFadeInOut::FadeIn)
        .method("FadeOut", &ImageFadeInOut::FadeOut);
}

void ImageFadeInOut::on_enable() {
    start(FadeIn());
}

void ImageFadeInOut::set_alpha(float a) {
    if (Image* image = taphere.get()) image->color.a = a;
}

Sequence ImageFadeInOut::FadeIn() {
    // Both end values are included, so there are eleven steps, each followed by a tenth of
    // fadeInTime.
    for (int i = 0; i <= 10; ++i) {
        set_alpha(static_cast<float>(i) / 10);
        co_await seconds(fadeInTime / 10);
    }
    co_await seconds(0.2f);
    start(FadeOut());
}

Sequence ImageFadeInOut::FadeOut() {
    for (int i = 10; i >= 0; --i) {
        set_alpha(static_cast<float>(i) / 10);
        co_await seconds(fadeOutTime / 10);
    }
    start(FadeIn());
}

}  // namespace bw
