/*
 * Reads and edits a JSON value tree along a path of keys, following the script's rules. resolve
 * takes one key at a time and yields a Found: a node inside the tree, a value computed on the spot
 * (a string's length or character, an array's length), missing, or failed when a step asks for a
 * member of nothing, undefined or null. assign, remove and append each resolve the parent or
 * target first and then act on it. Writes to primitives succeed but change nothing, and assign and
 * append refuse a value that would exceed max_depth.
 */
#include "support/json/access.h"

#include "support/text/codec.h"
#include "support/json/text.h"

namespace hemo::json_detail {
namespace {

Found failed()
{
    return {};
}
Found missing()
{
    return {Found::Kind::missing, nullptr, {}};
}
Found in_tree(Value &node)
{
    return {Found::Kind::in_tree, &node, {}};
}
Found computed(Value value)
{
    return {Found::Kind::computed, nullptr, std::move(value)};
}

Found member_of_string(const std::string &text, const std::string &key)
{
    // Length and indices count UTF-16 units, so a character outside the Basic Multilingual Plane
    // counts as 2.
    const std::u16string units = codec::utf8_to_utf16(text);
    if (key == "length")
        return computed(Value(double(units.size())));
    const auto index = array_index(key);
    // A key that is not an index, or an index at or past the end, is missing.
    if (!index || *index >= units.size())
        return missing();
    return computed(Value(codec::utf16_to_utf8(units.substr(*index, 1))));
}

Found member_of(Value &from, const std::string &key)
{
    if (from.is_object()) {
        const auto it = from.find(key);
        return it == from.end() ? missing() : in_tree(*it);
    }
    if (from.is_array()) {
        // Only arrays and strings have a computed "length"; on an object it is an ordinary key.
        if (key == "length")
            return computed(Value(double(from.size())));
        const auto index = array_index(key);
        return index && *index < from.size() ? in_tree(from[*index]) : missing();
    }
    if (from.is_string())
        return member_of_string(from.get_ref<const std::string &>(), key);
    return missing();  // numbers and booleans have no members of their own
}

// The Found of a value whose member is about to be read or written: a missing, undefined or
// null value has none (the script throws), anything else is the container or primitive itself.
Value *container_of(Found &found, bool &primitive)
{
    Value *value = found.kind == Found::Kind::in_tree    ? found.node
                   : found.kind == Found::Kind::computed ? &found.computed
                                                         : nullptr;
    if (value == nullptr || is_nothing(*value))
        return nullptr;
    // Computed values (lengths, string characters) count as primitives too, so writes to them are
    // dropped.
    primitive = found.kind == Found::Kind::computed || !value->is_structured();
    return value;
}

bool assign_element(Value &array, const std::string &key, Value value)
{
    const auto index = array_index(key);
    if (!index || *index >= max_array_length)
        return true;  // a named property (never part of the JSON) or an index past max_array_length
    // Writing index 3 into a 1-element array pads indices 1 and 2 with undefined and then appends,
    // giving size 4.
    while (array.size() < *index)
        array.push_back(undefined_value());
    if (*index == array.size())
        array.push_back(std::move(value));
    else
        array[*index] = std::move(value);
    return true;
}

}  // namespace

Found resolve(Value &root, const Path &path, size_t count)
{
    Found found = in_tree(root);
    for (size_t i = 0; i < count; ++i) {
        bool primitive = false;
        Value *from = container_of(found, primitive);
        if (from == nullptr)
            return failed();
        found = member_of(*from, path[i].key);
    }
    // An undefined slot, as left by remove or by padding, reads as missing.
    if (found.kind == Found::Kind::in_tree && is_undefined(*found.node))
        return missing();
    return found;
}

bool assign(Value &root, const Path &path, Value value)
{
    // Each key in the path adds one level, on top of the value's own nesting.
    if (int(path.size()) + nesting_depth(value) > max_depth)
        return false;
    if (path.empty()) {
        root = std::move(value);
        return true;
    }
    Found parent = resolve(root, path, path.size() - 1);
    bool primitive = false;
    Value *container = container_of(parent, primitive);
    // A failed parent means the script throws, so nothing is written.
    if (container == nullptr)
        return false;
    if (primitive)
        return true;  // the script ignores a member written to a number, boolean or string
    const std::string &key = path.back().key;
    if (container->is_array())
        return assign_element(*container, key, std::move(value));
    (*container)[key] = std::move(value);
    return true;
}

bool remove(Value &root, const Path &path)
{
    if (path.empty())
        return false;
    Found parent = resolve(root, path, path.size() - 1);
    bool primitive = false;
    Value *container = container_of(parent, primitive);
    if (container == nullptr)
        return false;
    if (primitive)
        return true;
    const std::string &key = path.back().key;
    // An object loses the member; an array element becomes undefined rather than being erased, so
    // later indices and the length stay the same. A non-index key on an array changes nothing.
    if (container->is_object()) {
        container->erase(key);
    } else if (const auto index = array_index(key); index && *index < container->size()) {
        (*container)[*index] = undefined_value();
    }
    return true;
}

bool append(Value &root, const Path &path, const std::optional<Value> &item)
{
    // The +1 is the array level that holds the item.
    if (item && int(path.size()) + 1 + nesting_depth(*item) > max_depth)
        return false;
    Found target = resolve(root, path);
    if (target.kind == Found::Kind::failed)
        return false;
    // A missing, computed or non-array target is first replaced by an empty array through assign.
    if (target.kind != Found::Kind::in_tree || !target.node->is_array()) {
        if (!assign(root, path, Value::array()))
            return false;
        target = resolve(root, path);
        if (target.kind != Found::Kind::in_tree || !target.node->is_array())
            return false;  // the new array went nowhere (a member of a primitive): push throws
    }
    // Without an item, the call only ensures that the array exists.
    if (item)
        target.node->push_back(*item);
    return true;
}

}  // namespace hemo::json_detail
