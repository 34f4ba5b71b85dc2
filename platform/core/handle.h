// Checked references to things that can die mid-frame (objects, components).
//
// A `Ref<T>` reads as empty once its target has been destroyed, instead of dangling.
#pragma once

#include <memory>

namespace bw {

/// Base of everything a `Ref` can point at: owns the "still alive" token.
class Tracked {
public:
    Tracked() : alive_(std::make_shared<bool>(true)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() { *alive_ = false; }

    const std::shared_ptr<bool>& alive_token() const { return alive_; }

protected:
    /// Makes every reference read as empty from now on (destroyed, memory not yet freed).
    void mark_dead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) alive_ = token_of(target);
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The target, or nullptr when empty or destroyed.
    T* get() const { return ptr_ && alive_ && *alive_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

private:
    template <class U>
    static std::shared_ptr<bool> token_of(U* t) {
        return alive_token_of(t);
    }

    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

inline const std::shared_ptr<bool>& alive_token_of(const Tracked* t) {
    return t->alive_token();
}

}  // namespace bw
