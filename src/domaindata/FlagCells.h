#pragma once

class OleVariant;

/// A flag cell read as text: set when it reads "true", "1" or "yes" in any
/// letter case (a byte cell holding 1 reads "1"); a missing cell is clear.
bool IsFlagTextSet(const OleVariant& value);
