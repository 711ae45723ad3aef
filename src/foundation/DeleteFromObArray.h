#pragma once

#include <algorithm>
#include <memory>
#include <vector>

/// Deletes `object` and removes its entry from the owning array; false (and
/// nothing done) for a null object or one the array does not hold.
template <typename T>
bool DeleteFromObArray(const T* object, std::vector<std::unique_ptr<T>>& array)
{
    if (!object)
        return false;
    const auto it = std::find_if(array.begin(), array.end(), [object](const std::unique_ptr<T>& p) {
        return p.get() == object;
    });
    if (it == array.end())
        return false;
    array.erase(it);
    return true;
}
