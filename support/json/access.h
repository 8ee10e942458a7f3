#pragma once
// Reading and changing a value tree by path with the script's rules: reading a missing last
// member gives undefined, reading through a missing (or null) member is an error; writing into a
// number, boolean or string is silently ignored; arrays have a length, strings a length and
// one-character elements. Internal to the support library.

#include "support/json/path.h"
#include "support/json/value.h"

#include <optional>

namespace hemo::json_detail {

// Where a path leads: an error, undefined (missing), a value in the tree, or a value computed on
// the way (a length, a character of a string).
struct Found {
    enum class Kind { failed, missing, in_tree, computed };
    Kind kind = Kind::failed;
    Value *node = nullptr;  // in_tree: the value in the tree
    Value computed;         // computed: the value

    const Value *value() const
    {
        return kind == Kind::in_tree ? node : kind == Kind::computed ? &computed : nullptr;
    }
};

// Follows the first `count` steps of the path from the root (all of them by default).
Found resolve(Value &root, const Path &path, size_t count);
inline Found resolve(Value &root, const Path &path)
{
    return resolve(root, path, path.size());
}

// "M = value": stores the value at the path (the root for an empty path). False when the script
// would fail: a missing or null parent, or a result nested deeper than max_depth.
bool assign(Value &root, const Path &path, Value value);

// "delete M": removes an object member; an array element becomes a hole. False when the
// script would fail (a missing or null parent).
bool remove(Value &root, const Path &path);

// The script engine's append: a value at the path that is not an array is first replaced by an empty
// array, then `item`, if given, is pushed. False when the script would fail.
bool append(Value &root, const Path &path, const std::optional<Value> &item);

}  // namespace hemo::json_detail
