// Atomic reference counting for objects that cross threads or outlive the call
// that made them: queued calls and drawables. An object starts with one
// reference, owned by whoever created it, and deletes itself at zero.
#pragma once

#include <windows.h>

#include <utility>

namespace BkWin {

class BkRefImpl {
public:
    BkRefImpl() noexcept = default;
    virtual ~BkRefImpl() = default;

    BkRefImpl(const BkRefImpl&) = delete;
    BkRefImpl& operator=(const BkRefImpl&) = delete;

    LONG AddRef() noexcept { return ::InterlockedIncrement(&m_refs); }
    // Deletes the object when this was the last reference; returns the new count.
    LONG Release() noexcept
    {
        const LONG left = ::InterlockedDecrement(&m_refs);
        if (left == 0)
            delete this;
        return left;
    }
    [[nodiscard]] LONG RefCount() const noexcept { return m_refs; }

private:
    volatile LONG m_refs = 1;
};

// Holds one reference to a BkRefImpl-derived object.
template <typename T>
class CBkRefPtr {
public:
    CBkRefPtr() noexcept = default;
    // Takes one more reference to a shared object.
    explicit CBkRefPtr(T* object) noexcept : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    ~CBkRefPtr() { reset(); }

    CBkRefPtr(const CBkRefPtr& other) noexcept : CBkRefPtr(other.m_object) {}
    CBkRefPtr(CBkRefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    CBkRefPtr& operator=(CBkRefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    // Takes over the creator's reference (the one a new object starts with).
    [[nodiscard]] static CBkRefPtr Adopt(T* object) noexcept
    {
        CBkRefPtr result;
        result.m_object = object;
        return result;
    }

    void reset() noexcept
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }
    [[nodiscard]] T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

// new T(args...) owned by the returned pointer from its first moment.
template <typename T, typename... Args>
[[nodiscard]] CBkRefPtr<T> BkMakeRef(Args&&... args)
{
    return CBkRefPtr<T>::Adopt(new T(std::forward<Args>(args)...));
}

// A call to run later or on another thread.
class IRunnable : public BkRefImpl {
public:
    virtual void Run() = 0;
    // Groups calls so that CancelByKey can drop them together; 0 is no group.
    [[nodiscard]] virtual UINT_PTR GetKey() const { return 0; }
};

// Calls a member function without arguments on an object. The object must
// outlive every queue the call sits in (or the call must be cancelled first).
template <typename T, typename R>
class ClassFunc_0 : public IRunnable {
public:
    using Method = R (T::*)();
    ClassFunc_0(T* object, Method method, UINT_PTR key = 0) noexcept
        : m_object(object), m_method(method), m_key(key)
    {
    }

    // IRunnable:
    void Run() override
    {
        if (m_object && m_method)
            (m_object->*m_method)();
    }
    [[nodiscard]] UINT_PTR GetKey() const override { return m_key; }

private:
    T* m_object;
    Method m_method;
    UINT_PTR m_key;
};

template <typename T, typename R>
[[nodiscard]] CBkRefPtr<ClassFunc_0<T, R>> BkMakeClassFunc(T* object, R (T::*method)(), UINT_PTR key = 0)
{
    return BkMakeRef<ClassFunc_0<T, R>>(object, method, key);
}

}  // namespace BkWin
