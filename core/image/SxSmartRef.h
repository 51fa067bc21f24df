#pragma once

#include <cstddef>
#include <utility>

//==============================================================================
/**
    One reference to a reference-counted buffer (an SxSmartPtr), held for as long as the handle lives: the
    handle's end releases it. Moving hands the reference on; copying takes a second one. A buffer passed
    between the message thread and a worker travels in one of these, so no road has to remember to call
    release by hand, and a road that gives up early cannot leak it or release it twice.

    A handle is used by one thread at a time; the count it changes is atomic, so handles on different
    threads may share a buffer.
*/
template <class BufferType>
class SxSmartRef
{
public:
    SxSmartRef() noexcept = default;
    SxSmartRef (std::nullptr_t) noexcept {}

    /** Takes over the reference the caller holds (a buffer just made, or a result its maker hands on). */
    static SxSmartRef adopt (BufferType* buffer) noexcept
    {
        SxSmartRef handle;
        handle.buffer = buffer;
        return handle;
    }

    /** Takes a reference of its own; the caller keeps the one it holds. */
    static SxSmartRef share (BufferType* buffer) noexcept
    {
        if (buffer != nullptr)
            buffer->addReference();

        return adopt (buffer);
    }

    SxSmartRef (const SxSmartRef& other) noexcept : buffer (other.buffer)
    {
        if (buffer != nullptr)
            buffer->addReference();
    }

    SxSmartRef (SxSmartRef&& other) noexcept : buffer (std::exchange (other.buffer, nullptr)) {}

    SxSmartRef& operator= (SxSmartRef other) noexcept
    {
        std::swap (buffer, other.buffer);
        return *this;
    }

    ~SxSmartRef()                                           { reset(); }

    /** Releases the reference held, if any; the handle is empty afterwards. */
    void reset() noexcept
    {
        if (auto* held = std::exchange (buffer, nullptr))
            held->release();
    }

    /** Hands the reference to a caller that releases it itself; the handle is empty afterwards. */
    [[nodiscard]] BufferType* detach() noexcept             { return std::exchange (buffer, nullptr); }

    BufferType* get() const noexcept                        { return buffer; }
    BufferType* operator->() const noexcept                 { return buffer; }
    BufferType& operator*() const noexcept                  { return *buffer; }
    explicit operator bool() const noexcept                 { return buffer != nullptr; }

    friend bool operator== (const SxSmartRef& a, const BufferType* b) noexcept     { return a.buffer == b; }
    friend bool operator!= (const SxSmartRef& a, const BufferType* b) noexcept     { return a.buffer != b; }
    friend bool operator== (const SxSmartRef& a, std::nullptr_t) noexcept          { return a.buffer == nullptr; }
    friend bool operator!= (const SxSmartRef& a, std::nullptr_t) noexcept          { return a.buffer != nullptr; }

private:
    BufferType* buffer = nullptr;
};
