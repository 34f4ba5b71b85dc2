/*
 * Ties the light's scene keys to its fields, checks their values and picks the light in use.
 * validate returns the first problem it meets, while first skips disabled lights and yields
 * nullptr if none is left.
 */
#include "platform/render/light.h"

#include "platform/core/world.h"

namespace bw {

void Light::describe(Describe<Light>& d) {
    d.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambientColor", &Light::ambientColor)
        .field("groundColor", &Light::groundColor)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
}

std::string Light::validate() const {
    if (type != "directional")
        return "type \"" + type + "\" is not supported (only \"directional\")";
    // Negated comparisons make NaN fail here and below.
    if (!(intensity >= 0)) return "intensity must not be negative";
    if (!(shadowStrength >= 0 && shadowStrength <= 1)) return "shadowStrength is 0..1";
    return {};
}

Light* Light::first(const World& world) {
    for (Light* l : world.find_components<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

}  // namespace bw
