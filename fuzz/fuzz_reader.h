#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/types.h"

// Reads a fuzz input front to back; past its end every byte is zero.
struct FuzzReader {
    const std::uint8_t* data;
    std::size_t size;

    bool AtEnd() const { return size == 0; }
    std::uint8_t Byte()
    {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    // The next sizeof(T) bytes as a T, bit for bit.
    template <typename T>
    T Raw()
    {
        std::uint8_t bytes[sizeof(T)];
        for (std::uint8_t& b : bytes) b = Byte();
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    float Float() { return Raw<float>(); }
    Vector Vec()
    {
        Vector v;
        v.X = Float();
        v.Y = Float();
        v.Z = Float();
        return v;
    }
};
