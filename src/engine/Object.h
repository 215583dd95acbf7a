// Identity and lifetime of everything that lives in a scene.
//
// Scene objects and components are owned by their scene. Game code never owns them and
// never keeps a raw pointer across frames: it keeps a `Ref<T>`, a weak handle that compares
// equal to no object once the object has been freed (at the end of the frame in which it was
// destroyed). Raw pointers are for the duration of one call.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>

namespace engine {

class Object;

// Shared between an object and every Ref to it; the object clears `ptr` when it is freed.
struct LifeBlock {
    Object* ptr = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Destruction has been requested; the object is freed at the end of the frame.
    bool isDestroying() const { return destroying_; }
    const std::shared_ptr<LifeBlock>& lifeBlock() const { return life_; }

protected:
    friend class Scene;
    bool destroying_ = false;

private:
    std::shared_ptr<LifeBlock> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U>
    Ref(const Ref<U>& other) { reset(other.get()); }

    T* get() const { return (life_ && life_->ptr) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing a Ref to no object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const { return static_cast<const void*>(get()) == static_cast<const void*>(o.get()); }
    template <class U>
    bool operator==(const U* p) const { return static_cast<const void*>(get()) == static_cast<const void*>(p); }

private:
    void reset(T* p) {
        ptr_ = p;
        life_ = p ? static_cast<const Object*>(p)->lifeBlock() : nullptr;
    }
    std::shared_ptr<LifeBlock> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
