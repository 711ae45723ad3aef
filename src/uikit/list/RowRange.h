#pragma once

/// A run of rows first..last, both included.
struct RowRange
{
    int first;
    int last;
};
