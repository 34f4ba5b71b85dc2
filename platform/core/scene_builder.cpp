/*
 * Builds a detached set of game objects from the parsed JSON of a scene or template. SceneBuilder
 * works in three passes: it reads objects depth first with their properties, components and
 * children, then runs the deferred references, then lets each component validate itself. The
 * ReadContext carries the current key path, the object being read and the errors through all of
 * them, and the first error ends the build. A nested template gets a builder of its own, whose
 * finished objects are then moved into the outer set. Nothing here attaches objects to the world;
 * that is left to the caller.
 */
#include "platform/core/scene_builder.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/file_read.h"
#include "platform/core/path.h"
#include "platform/core/printable.h"

namespace bw {

std::unique_ptr<Value> read_json_file(const std::string& file, std::string& error) {
    std::string text;
    // This is the free read_file with a size limit, not the SceneBuilder method of the same name.
    if (!read_file(file, file_limits::kSceneFile, text, error)) return nullptr;
    JsonResult r = parse_json(text);
    if (!r) {
        error = printable(file) + ": " + r.error;
        return nullptr;
    }
    return std::make_unique<Value>(std::move(*r.value));
}

// Holds the state of one build. The constructor stores a lambda that captures `this`, so a builder
// must not be copied or moved once made.
class SceneBuilder {
public:
    SceneBuilder(Engine& engine, std::string file, int depth)
        : engine_(engine), ctx_(std::move(file)), depth_(depth) {
        ctx_.resources = &engine.resources();
        // root_index_ is still empty while objects are read, so an absolute path can be resolved
        // only after build has filled it.
        ctx_.resolver = [this](GameObject* self, std::string_view path, std::string& error) {
            return resolve_path(root_index_, self, path, error);
        };
    }

    std::shared_ptr<SceneData> build(const Value& content, std::string& error) {
        data_ = std::make_shared<SceneData>();
        bool ok = read_file(content);
        if (ok) {
            // Every object exists and has its final name: references resolve now.
            root_index_ = RootIndex(data_->roots);
            ok = ctx_.run_deferred();
        }
        // Validation comes last so that validate() sees components with their references already
        // resolved.
        if (ok) ok = validate_components();
        if (!ok) {
            error = ctx_.first_error();
            return nullptr;
        }
        return data_;
    }

private:
    // Covers the objects taken over from templates too. Their own builder has validated them once,
    // but this file may since have changed the template's root or added components to it.
    bool validate_components() {
        for (size_t i = 0; i < data_->objects.size(); ++i) {
            GameObject& o = *data_->objects[i];
            for (size_t k = 0; k < o.components().size(); ++k) {
                std::string problem = o.components()[k]->validate();
                if (problem.empty()) continue;
                // All pushed keys have been popped by now, so the message itself has to say which
                // component and object it means.
                ctx_.fail(o.components()[k]->type_name() + " on \"" + o.path() + "\": " + problem);
                return false;
            }
        }
        return true;
    }

    // A key other than "objects" is an error rather than being ignored, so a misspelt key can't
    // silently give an empty scene.
    bool read_file(const Value& content) {
        if (!content.is_object()) return ctx_.expected("an object {\"objects\": [...]}", content);
        for (const auto& [key, v] : content.as_object()) {
            if (key == "objects") continue;
            ctx_.push(key);
            ctx_.fail("unknown key (a scene file has \"objects\")");
            ctx_.pop();
            return false;
        }
        const Value* objects = content.find("objects");
        if (!objects) return ctx_.fail("expected \"objects\": [...]");
        ctx_.push("objects");
        bool ok = read_objects(*objects, nullptr);
        ctx_.pop();
        return ok;
    }

    // A null `parent` makes the listed objects roots. The index is pushed for each item so that
    // errors point at the right element, and the first failure stops the list.
    bool read_objects(const Value& list, GameObject* parent) {
        if (!list.is_array()) return ctx_.expected("a list of objects", list);
        const auto& items = list.as_array();
        for (size_t i = 0; i < items.size(); ++i) {
            ctx_.push(i);
            bool ok = read_object(items[i], parent);
            ctx_.pop();
            if (!ok) return false;
        }
        return true;
    }

    // Takes ownership into the flat data_->objects list, while `roots`, parent_ and children_ hold
    // plain pointers. Objects are added before their children are read, so a parent stands ahead
    // of its descendants in that list. The links are set directly, so changed() has to be called
    // here by hand.
    GameObject* add_object(std::unique_ptr<GameObject> obj, GameObject* parent) {
        GameObject* raw = obj.get();
        if (parent) {
            raw->transform().parent_ = &parent->transform();
            parent->transform().children_.push_back(&raw->transform());
            raw->transform().changed();
        } else {
            data_->roots.push_back(raw);
        }
        data_->objects.push_back(std::move(obj));
        return raw;
    }

    // Makes the object first, from a template or from its name, and then applies the remaining
    // keys the same way in both cases. Beside "template", the properties therefore override the
    // template root's values, while "components" and "children" add to what the template brought.
    // "name" is required only without a template.
    bool read_object(const Value& v, GameObject* parent) {
        if (!v.is_object()) return ctx_.expected("an object", v);
        static const char* const kKeys[] = {"name",     "tag",      "layer", "active",
                                            "position", "rotation", "scale", "components",
                                            "children", "template"};
        for (const auto& [key, item] : v.as_object()) {
            bool known = false;
            for (const char* k : kKeys)
                known = known || key == k;
            if (!known) {
                ctx_.push(key);
                ctx_.fail("unknown key of an object");
                ctx_.pop();
                return false;
            }
        }
        GameObject* obj = nullptr;
        if (const Value* tmpl = v.find("template")) {
            ctx_.push("template");
            obj = read_template(*tmpl, parent);
            ctx_.pop();
            if (!obj) return false;
        } else {
            const Value* name = v.find("name");
            if (!name) return ctx_.fail("an object needs a \"name\"");
            if (!name->is_string()) {
                ctx_.push("name");
                return ctx_.expected("a string", *name);
            }
            obj = add_object(engine_.world().make_detached(name->as_string()), parent);
        }
        if (!read_properties(v, *obj)) return false;
        if (const Value* comps = v.find("components")) {
            ctx_.push("components");
            bool ok = read_components(*comps, *obj);
            ctx_.pop();
            if (!ok) return false;
        }
        if (const Value* children = v.find("children")) {
            ctx_.push("children");
            bool ok = read_objects(*children, obj);
            ctx_.pop();
            if (!ok) return false;
        }
        return true;
    }

    // A missing key counts as success and leaves `out` untouched, so the caller's starting value
    // acts as the default.
    template <class T>
    bool read_prop(const Value& v, const char* key, T& out) {
        const Value* item = v.find(key);
        if (!item) return true;
        ctx_.push(key);
        bool ok = Codec<T>::read(*item, out, ctx_);
        ctx_.pop();
        return ok;
    }

    bool read_properties(const Value& v, GameObject& obj) {
        // Starting from the object's present values keeps a template's settings for the keys not
        // given here.
        std::string name = obj.name(), tag = obj.tag();
        bool active = obj.active_self_;
        Transform& t = obj.transform();
        Vec3 pos = t.local_position(), rot = t.local_euler_angles(), sc = t.local_scale();
        bool ok = read_prop(v, "name", name) && read_prop(v, "tag", tag) &&
                  read_prop(v, "active", active) && read_prop(v, "position", pos) &&
                  read_prop(v, "scale", sc);
        if (!ok) return false;
        // Rotation is written only when given. Writing it back like position and scale would send
        // a template's rotation through Euler angles and back, which need not return exactly the
        // same value.
        if (v.find("rotation")) {
            if (!read_prop(v, "rotation", rot)) return false;
            t.set_local_euler_angles(rot);
        }
        if (const Value* layer = v.find("layer")) {
            ctx_.push("layer");
            int index = -1;
            if (layer->is_string()) {
                // Naming a layer can claim a free one in the world's layer table, so reading a
                // scene may change that table; a negative result means none was left.
                index = engine_.world().layers().add(layer->as_string());
                if (index < 0) return ctx_.fail("no free layer for \"" + layer->as_string() + "\"");
            } else if (layer->is_integer() && layer->as_number() >= 0 && layer->as_number() < 32) {
                index = static_cast<int>(layer->as_number());
            } else {
                return ctx_.expected("a layer name or a number 0..31", *layer);
            }
            ctx_.pop();
            obj.set_layer(index);
        }
        obj.set_name(std::move(name));
        obj.set_tag(std::move(tag));
        // Set directly on the field, as the object is still detached from the world.
        obj.active_self_ = active;
        t.set_local_position(pos);
        t.set_local_scale(sc);
        return true;
    }

    bool read_components(const Value& list, GameObject& obj) {
        if (!list.is_array()) return ctx_.expected("a list of components", list);
        const auto& items = list.as_array();
        for (size_t i = 0; i < items.size(); ++i) {
            ctx_.push(i);
            bool ok = read_component(items[i], obj);
            ctx_.pop();
            if (!ok) return false;
        }
        return true;
    }

    // Creates the component, fills its fields in the order of the JSON keys and hands it to the
    // object only when all of them were read. On failure the component is destroyed on return, and
    // since the build then stops, no deferred reference is run against it.
    bool read_component(const Value& v, GameObject& obj) {
        if (!v.is_object()) return ctx_.expected("a component {\"type\": ...}", v);
        const Value* type = v.find("type");
        if (!type || !type->is_string()) return ctx_.fail("a component needs a \"type\" string");
        const TypeInfo* info = types().find(type->as_string());
        // A registered type that isn't marked `is_instance` is reported just like a name that
        // isn't registered.
        if (!info || !info->is_instance) {
            ctx_.push("type");
            ctx_.fail("unknown component type \"" + type->as_string() + "\"");
            ctx_.pop();
            return false;
        }
        if (!info->create) {
            ctx_.push("type");
            ctx_.fail("component type \"" + type->as_string() + "\" is abstract");
            ctx_.pop();
            return false;
        }
        std::unique_ptr<Component> c = info->create();
        c->object_ = &obj;
        c->type_ = info;
        // Fields are read through this pointer, not through the Component pointer. The component
        // is on the heap, so its address still holds after it moves into components_.
        void* root = info->root_of(c.get());
        GameObject* saved_self = ctx_.self;
        // Relative paths start from ctx_.self, so it must be the owning object while the fields
        // are read. The old value is put back below on failure as well.
        ctx_.self = &obj;
        bool ok = true;
        // Each field once: references read the first time would point into replaced storage.
        std::vector<char> seen(info->fields.size() + 1);  // the last one is "enabled"
        for (const auto& [key, item] : v.as_object()) {
            if (key == "type") continue;
            ctx_.push(key);
            const FieldInfo* f = key == "enabled" ? nullptr : info->field(key);
            // The field's place in info->fields is its slot in `seen`: with three fields, slots 0
            // to 2 are theirs and slot 3 is "enabled". This relies on field() returning a pointer
            // into that same vector.
            char* once = f                  ? &seen[static_cast<size_t>(f - info->fields.data())]
                         : key == "enabled" ? &seen.back()
                                            : nullptr;
            if (once && *once) {
                ok = ctx_.fail("field \"" + key + "\" given twice");
            } else if (key == "enabled") {
                *once = 1;
                ok = Codec<bool>::read(item, c->enabled_, ctx_);
            } else if (f) {
                *once = 1;
                ok = f->read(root, item, ctx_);
            } else {
                ok = ctx_.fail("unknown field \"" + key + "\" of " + info->name);
            }
            ctx_.pop();
            if (!ok) break;
        }
        ctx_.self = saved_self;
        if (!ok) return false;
        obj.components_.push_back(std::move(c));
        return true;
    }

    // Builds the template as a set of its own and moves it into this one, returning its root, or
    // nullptr with the error recorded. Each use builds new objects, even when the parsed file
    // comes from the cache.
    GameObject* read_template(const Value& v, GameObject* parent) {
        if (!v.is_string()) {
            ctx_.expected("a template resource path", v);
            return nullptr;
        }
        // The outermost file has depth 0 and each template adds one, so 16 nested levels are built
        // and the 17th is refused. This is what ends the recursion when a template includes
        // itself.
        if (depth_ >= kMaxTemplateDepth) {
            ctx_.fail("templates nested deeper than " + std::to_string(kMaxTemplateDepth) +
                      " (a template that includes itself?)");
            return nullptr;
        }
        std::string error;
        TemplateRef t = engine_.resources().load_template(v.as_string(), &error);
        if (!t) {
            ctx_.fail(error);
            return nullptr;
        }
        // The template's own references resolve within the template, with its own errors.
        SceneBuilder inner(engine_, t->file, depth_ + 1);
        // The inner build has its references resolved and its components validated before it
        // returns. `t` keeps the parsed content alive for that long.
        std::shared_ptr<SceneData> built = inner.build(t->content, error);
        if (!built) {
            ctx_.fail("template \"" + v.as_string() + "\": " + error);
            return nullptr;
        }
        if (built->roots.size() != 1) {
            ctx_.fail("template \"" + v.as_string() + "\" must have exactly one root object");
            return nullptr;
        }
        GameObject* root = built->roots.front();
        // Only the root goes through add_object, as it alone needs a new parent or a place in
        // `roots`. The others already hang below it and just change owner; the objects themselves
        // don't move, so pointers between them stay valid.
        for (auto& o : built->objects) {
            GameObject* raw = o.get();
            if (raw == root) {
                add_object(std::move(o), parent);
            } else {
                data_->objects.push_back(std::move(o));
            }
        }
        return root;
    }

    static constexpr int kMaxTemplateDepth = 16;

    Engine& engine_;
    ReadContext ctx_;
    int depth_;
    std::shared_ptr<SceneData> data_;
    RootIndex root_index_;
};

std::shared_ptr<SceneData> build_scene(Engine& engine, const Value& content,
                                       const std::string& file, std::string& error) {
    // Depth 0 holds for a template instantiated directly as well, so its nested templates get the
    // full depth.
    return SceneBuilder(engine, file, 0).build(content, error);
}

}  // namespace bw
