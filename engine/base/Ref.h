#pragma once
#include <cassert>
#include <cstddef>
#include <utility>

namespace engine {

/// Intrusive reference count shared by every engine object; the count starts at zero and the first owning
/// Ptr takes it to one.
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
    int refCount_ = 0;
};

/// Owning handle to a Ref-counted object. Converts to a raw pointer for non-owning use.
template <class T> class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
    ~Ptr() { reset(); }

    Ptr& operator=(const Ptr& o) { // NOLINT(bugprone-unhandled-self-assignment): copy and swap
        Ptr(o).swap(*this);
        return *this;
    }
    Ptr& operator=(Ptr&& o) noexcept {
        Ptr(std::move(o)).swap(*this);
        return *this;
    }
    template <class U> Ptr& operator=(const Ptr<U>& o) {
        Ptr(static_cast<T*>(o.get())).swap(*this);
        return *this;
    }
    Ptr& operator=(T* p) {
        Ptr(p).swap(*this);
        return *this;
    }

    void reset() {
        if (p_) std::exchange(p_, nullptr)->release();
    }
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    operator T*() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

/// Constructs a T and runs its init(args...); returns null when init fails. The two-phase shape lets
/// subclasses run virtual set-up after construction.
template <class T, class... Args> Ptr<T> makeInit(Args&&... args) {
    Ptr<T> p(new T());
    if (!p->init(std::forward<Args>(args)...)) return nullptr;
    return p;
}

} // namespace engine
