// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <initializer_list>

// The kinds of message the dialog can show.
enum TMessageKind : std::uint8_t {
    mkWarning = 0,
    mkError = 1,
    mkInformation = 2,
    mkConfirmation = 3,
    mkCustom = 4,
};

// The dialog's buttons; the numeric order is the left-to-right order of the button row.
enum TButtonKind : std::uint8_t {
    bkYes = 0,
    bkNo = 1,
    bkOK = 2,
    bkCancel = 3,
    bkAbort = 4,
    bkRetry = 5,
    bkIgnore = 6,
    bkAll = 7,
    bkNoToAll = 8,
    bkYesToAll = 9,
    bkHelp = 10,
};

inline constexpr int kButtonKindCount = 11;

// A set of button kinds in 16 bits, bit n standing for the kind of value n.
class TButtonSet
{
public:
    constexpr TButtonSet() = default;
    constexpr TButtonSet(std::initializer_list<TButtonKind> kinds)
    {
        for (TButtonKind kind : kinds)
            m_bits |= bit(kind);
    }
    // Bits 11 to 15 never stand for a kind, so they are dropped.
    static constexpr TButtonSet fromBits(std::uint16_t bits)
    {
        TButtonSet set;
        set.m_bits = bits & kAllBits;
        return set;
    }

    constexpr std::uint16_t bits() const { return m_bits; }
    constexpr bool contains(TButtonKind kind) const { return (m_bits & bit(kind)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr TButtonSet &operator+=(TButtonKind kind)
    {
        m_bits |= bit(kind);
        return *this;
    }
    friend constexpr bool operator==(TButtonSet, TButtonSet) = default;

private:
    static constexpr std::uint16_t kAllBits = (1u << kButtonKindCount) - 1;
    static constexpr std::uint16_t bit(TButtonKind kind)
    {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(kind));
    }

    std::uint16_t m_bits = 0;
};
