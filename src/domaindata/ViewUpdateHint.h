#pragma once

/// What a document's view update says changed, sent with a number.
enum class ViewUpdateHint
{
    /// Everything; the number is 0. Views reset their item counts.
    All = 0,
    /// One row; the number is its position in the filtered view, -1 when hidden.
    Row = 1,
    /// One finder entry; the number is its index.
    FinderEntry = 2,
    /// One domain; views accept it, nothing sends it.
    Domain = 3,
};
