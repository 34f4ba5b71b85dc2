/*
 * Loads combat templates and places explosions, logging failures under the calling component's
 * type name and handing back an empty result instead of stopping the caller.
 */
#include "combat/explosions.h"

#include "platform/core/engine.h"

namespace bw::combat {

TemplateRef load(const Component& from, const char* path) {
    std::string error;
    TemplateRef t = from.engine().resources().load_template(path, &error);
    if (!t) debug_log().error(from.type_name() + ": " + error);
    return t;
}

Ref<GameObject> explode(const Component& from, const TemplateRef& explosion,
                        const Transform& where) {
    // The failed load was already logged, so a missing template is passed over quietly here.
    if (!explosion) return {};
    InstancePlacement at;
    at.position = where.position();
    at.rotation = where.rotation();
    std::string error;
    GameObject* made = from.engine().resources().instantiate(*explosion, at, nullptr, &error);
    if (!made) debug_log().error(from.type_name() + ": " + error);
    return Ref<GameObject>(made);
}

}  // namespace bw::combat
