#include "support/json/value.h"

#include "support/json/text.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hemo::json_detail {
namespace {

using Members = std::vector<std::pair<const std::string, Value>>;

// Builds the tree from nlohmann's SAX events. nlohmann's own DOM builder looks up every member
// name in the ordered map, a linear search, so an object of n members costs n^2; here each open
// object keeps a hash index of its names. Returning false stops the parse (too deep, or an error).
class TreeBuilder {
public:
    explicit TreeBuilder(Value &root) : root_(root) {}

    bool null() { return place(Value(nullptr)) != nullptr; }
    bool boolean(bool value) { return place(Value(value)) != nullptr; }
    bool number_integer(Value::number_integer_t value) { return place(Value(double(value))) != nullptr; }
    bool number_unsigned(Value::number_unsigned_t value) { return place(Value(double(value))) != nullptr; }
    bool number_float(Value::number_float_t value, const std::string &)
    {
        return place(Value(value)) != nullptr;
    }
    bool string(std::string &value) { return place(Value(std::move(value))) != nullptr; }
    bool binary(Value::binary_t &) { return false; }
    bool start_object(std::size_t) { return open(Value::object()); }
    bool start_array(std::size_t) { return open(Value::array()); }
    bool key(std::string &name)
    {
        stack_.back().key = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

private:
    struct Frame {
        Value *container;
        std::unordered_map<std::string, size_t> positions;  // objects only
        std::string key;
    };

    bool open(Value container)
    {
        if (stack_.size() >= size_t(max_depth))
            return false;
        Value *placed = place(std::move(container));
        if (placed == nullptr)
            return false;
        stack_.push_back(Frame{placed, {}, {}});
        return true;
    }

    bool close()
    {
        stack_.pop_back();
        return true;
    }

    // Puts a value where the parser stands. A container stays put while it is open: its parent
    // receives no new element until it closes, so the pointer kept in its frame stays valid.
    Value *place(Value value)
    {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame &frame = stack_.back();
        if (frame.container->is_array()) {
            frame.container->push_back(std::move(value));
            return &frame.container->back();
        }
        auto &members = static_cast<Members &>(frame.container->get_ref<Value::object_t &>());
        const auto [found, inserted] = frame.positions.try_emplace(frame.key, members.size());
        if (!inserted) {
            members[found->second].second = std::move(value);
            return &members[found->second].second;
        }
        members.emplace_back(frame.key, std::move(value));
        return &members.back().second;
    }

    Value &root_;
    std::vector<Frame> stack_;
};

}  // namespace

int nesting_depth(const Value &value)
{
    if (!value.is_structured())
        return 0;
    int deepest = 0;
    for (const auto &element : value)
        deepest = std::max(deepest, nesting_depth(element));
    return deepest + 1;
}

std::optional<Value> parse_json_value(std::string_view utf8)
{
    Value root;
    TreeBuilder builder(root);
    if (!Value::sax_parse(utf8, &builder, nlohmann::detail::input_format_t::json, true, false))
        return std::nullopt;
    return root;
}

std::optional<Value> parse_expression(std::string_view utf8)
{
    if (is_blank(utf8))
        return undefined_value();
    return parse_json_value(utf8);
}

}  // namespace hemo::json_detail
