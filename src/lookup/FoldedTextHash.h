#pragma once

#include <QStringView>
#include <QtGlobal>

/// A hash of a text as compared without regard to letter case (of its
/// case-folded code points), in a form that joins: the hash of two texts
/// one after the other follows from the hashes of the two, so a part that
/// many texts share is hashed once.
class FoldedTextHash final
{
public:
    /// The hash of the empty text, to join the parts of a text onto.
    static FoldedTextHash start() { return {kStart, 1}; }
    /// The part that `text` adds to whatever it follows.
    static FoldedTextHash of(QStringView text);

    /// This text followed by `next`.
    FoldedTextHash then(const FoldedTextHash& next) const
    {
        return {m_sum * next.m_scale + next.m_sum, m_scale * next.m_scale};
    }
    quint64 value() const { return m_sum; }

private:
    static constexpr quint64 kStart = 14695981039346656037ull;

    FoldedTextHash(quint64 sum, quint64 scale) : m_sum(sum), m_scale(scale) {}

    // The text's code points c1..cn give sum = c1*P^(n-1) + ... + cn and
    // scale = P^n, modulo 2^64.
    quint64 m_sum;
    quint64 m_scale;
};
