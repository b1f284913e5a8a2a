#pragma once
#include <cassert>
#include <concepts>
#include <cstddef>
#include <utility>

namespace engine {

/// Intrusive reference count shared by every engine object; an object is born with one reference, held by
/// whoever wrote `new`, and that reference is handed to a Ptr with Ptr<T>::adopt.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    /// Adds one owner.
    void retain() { ++refCount_; }
    /// Drops one owner and destroys the object when none remain.
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) delete this;
    }
    /// Number of owners, for tests and leak checks.
    int getReferenceCount() const { return refCount_; }

private:
    int refCount_ = 1;
};

/// Owning handle to a Ref-counted object. Made only by adopt (a fresh object) or share (one already owned);
/// a named Ptr lends a raw pointer, a temporary one cannot, since the object could die with it.
template <class T> class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(const Ptr& o) : p_(o.p_) { retainHeld(); }
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    /// Upcast copy: one more owner of the same object.
    template <std::derived_from<T> U> Ptr(const Ptr<U>& o) : p_(o.get()) { retainHeld(); }
    /// Upcast move: the reference passes over unchanged.
    template <std::derived_from<T> U> Ptr(Ptr<U>&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~Ptr() { reset(); }

    /// Takes over the reference `p` was born with (straight from `new`); adds none.
    [[nodiscard]] static Ptr adopt(T* p) {
        Ptr r;
        r.p_ = p;
        return r;
    }
    /// Adds an owner to an object someone already holds (`this`, a child found in its parent).
    [[nodiscard]] static Ptr share(T* p) {
        Ptr r;
        r.p_ = p;
        r.retainHeld();
        return r;
    }

    Ptr& operator=(const Ptr& o) { // NOLINT(bugprone-unhandled-self-assignment): copy and swap
        Ptr(o).swap(*this);
        return *this;
    }
    Ptr& operator=(Ptr&& o) noexcept {
        Ptr(std::move(o)).swap(*this);
        return *this;
    }

    /// Drops this owner and leaves the handle null.
    void reset() {
        if (p_) std::exchange(p_, nullptr)->release();
    }
    /// Exchanges the objects two handles own.
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }
    /// The object, without ownership.
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    /// Lends the object while this named handle keeps it alive.
    operator T*() const& { return p_; }
    operator T*() const&& = delete;
    explicit operator bool() const { return p_ != nullptr; }

private:
    template <class> friend class Ptr;

    void retainHeld() {
        if (p_) p_->retain();
    }

    T* p_ = nullptr;
};

/// A parameter that lends an object for the length of one call: a raw pointer or any Ptr, a temporary
/// included, since it lives until the call returns. A callee that keeps the object takes its own share.
template <class T> class Lent {
public:
    Lent(T* p) : p_(p) {}
    /// Lends the object a Ptr holds, while the Ptr lasts.
    template <std::derived_from<T> U> Lent(const Ptr<U>& p) : p_(p.get()) {}
    /// Passes a lent object on as a base class.
    template <std::derived_from<T> U> Lent(Lent<U> p) : p_(p.get()) {}

    /// The lent object.
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

/// Constructs a T and runs its init(args...); returns null when init fails. The two-phase shape lets
/// subclasses run virtual set-up after construction.
template <class T, class... Args> Ptr<T> makeInit(Args&&... args) {
    auto p = Ptr<T>::adopt(new T());
    if (!p->init(std::forward<Args>(args)...)) return nullptr;
    return p;
}

} // namespace engine
