// The three single-instance patterns of the game's managers.
//
// LookedUp<T>        Instance() returns the cached instance; when none is cached (or it
//                    was destroyed) it first caches the first T among the loaded objects,
//                    which may be none. set() replaces the cached instance.
// SceneSingleton<T>  a component base: Instance() with no live instance finds every T in
//                    the loaded scenes, caches the first, logs "There is more than one T
//                    in the scene." when there are several, and makes a hidden object
//                    carrying a new T when there is none.
// SceneSingletonPersistent<T>  a component base: the first one created becomes Instance()
//                    and survives scene loads; later ones destroy their own object.
#pragma once

#include <string>

#include "platform/core/describe.h"
#include "platform/core/engine.h"

namespace bw {

template <class T>
class LookedUp {
public:
    static T* get() {
        if (!instance_ && Engine::has_current()) {
            auto all = Engine::current().world().template find_components<T>();
            instance_ = all.empty() ? nullptr : all.front();
        }
        return instance_.get();
    }
    static void set(T* instance) { instance_ = Ref<T>(instance); }

private:
    static inline Ref<T> instance_;
};

template <class T>
class SceneSingleton : public Component {
public:
    static T* Instance() {
        if (instance_) return instance_.get();
        World& world = Engine::current().world();
        auto all = world.template find_components<T>();
        if (all.size() > 1)
            debug_log().error("There is more than one " + type_name_of(typeid(T)) +
                              " in the scene.");
        if (!all.empty()) {
            instance_ = Ref<T>(all.front());
        } else {
            GameObject& holder = world.create_object(type_name_of(typeid(T)) + " (singleton)");
            holder.set_hidden(true);
            instance_ = Ref<T>(&holder.add_component<T>());
        }
        return instance_.get();
    }

private:
    static inline Ref<T> instance_;
};

template <class T>
class SceneSingletonPersistent : public Component {
public:
    static T* Instance() { return instance_.get(); }

protected:
    /// The creation step of the pattern: returns false when this one gave way to an
    /// existing instance (its object is then being destroyed).
    bool claim_instance() {
        if (instance_ && instance_.get() != this) {
            world().destroy(&game_object());
            return false;
        }
        instance_ = Ref<T>(static_cast<T*>(this));
        world().mark_persistent(&game_object());
        return true;
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace bw
