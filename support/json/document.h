#pragma once
// JsonDocument: one JSON value that the rest of the program reads and changes by path.
// The first design kept the value inside a script engine and turns each operation into script source;
// we keep it natively (an nlohmann ordered_json tree, members in the order they were added) and
// evaluate the paths ourselves, keeping what callers can observe: the path syntax and the three
// ways a path meets the root, undefined versus error on reading, the type codes, the text forms
// and the backslash convention of set_value.
//
// Deliberately unlike a script engine, which would evaluate outside text as source (parse, the
// JSON forms of the setters) and so run any expression: Here those texts must be strict JSON and nothing
// runs: a text that is not JSON leaves the root null (parse) or changes nothing (setters).
//
// Texts in and out are GBK. A path is a member expression written after the root, such as
// "ret_array[0].add_mean", "[2].x" or "a.b[\"c\"]". No operation throws or reports an error:
// failures give empty text, 0, false, or change nothing. Not for use from two threads at once.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hemo {

// Type codes of type_of and reset_as.
namespace json_type {
constexpr int nothing = 0;  // null or undefined, also a missing last member
constexpr int boolean = 1;
constexpr int number = 2;
constexpr int object = 4;
constexpr int array = 5;
constexpr int string = 6;
constexpr int other = -1;  // a path through a missing member, or not a path at all
}  // namespace json_type

class JsonDocument {
public:
    // An empty object.
    JsonDocument() noexcept;
    // A copy shares the document: changes through either are seen by both, until one of them
    // runs parse or reset_engine, which give that one a document of its own.
    JsonDocument(const JsonDocument &) = default;
    JsonDocument &operator=(const JsonDocument &) = default;
    JsonDocument(JsonDocument &&) noexcept = default;
    JsonDocument &operator=(JsonDocument &&) noexcept = default;
    ~JsonDocument();

    // A fresh document holding an empty object, no longer shared with any copy.
    void reset_engine() noexcept;

    // Replaces the document (a fresh one, as reset_engine) with the value of a JSON text. A text
    // of only white space leaves it undefined, any other text that is not strict JSON (or nests
    // deeper than 512) leaves it null. True when the value is neither null nor undefined.
    bool parse(std::string_view json) noexcept;

    // The whole document as JSON: no white space, members in order, "" when undefined. A
    // backslash stored by set_value comes out as it was written (see set_value).
    std::string to_text() const noexcept;

    // Stores a text at the path, or with `as_json` the value of a JSON text ("" counts as "{}").
    // A backslash in the text is kept as a placeholder that to_text writes back as the backslash
    // itself, so a caller can store ready-made JSON escapes ("\n" in to_text is then a line feed
    // to a JSON reader), while get_text of the path gives "?" in its place (the placeholder,
    // U+2400, has no GBK form). Apostrophes, quotes, CR and LF are stored as they are.
    // The path meets the root as a script engine would join them: after a dot, or directly
    // when it opens with an index in brackets that names something.
    void set_value(std::string_view path, std::string_view value, bool as_json = false) noexcept;
    // The value of a JSON text at "root." + path; white space alone stores undefined.
    void set_json(std::string_view path, std::string_view json) noexcept;
    // A number at "root." + path, first cut to 13 significant digits ("%.13g"); not a finite
    // number: nothing is stored.
    void set_number(std::string_view path, double number) noexcept;

    // The number at "root." + path (a text holding a number, and true, count too); 0 otherwise.
    double get_number(std::string_view path) const noexcept;
    // JSON of the value at "root." + path; "" when it is missing.
    std::string get_json(std::string_view path) const noexcept;
    // The value at the path (the root joined with a dot, or directly before "["). Raw: its JSON
    // text. Otherwise: a string itself, a number in "%.13g", true/false, "" for null, arrays
    // their elements joined with commas, objects "[object Object]". "" when missing or on error.
    std::string get_text(std::string_view path, bool raw = false) const noexcept;
    // A new, independent document parsed from get_text(path, true).
    JsonDocument get_object(std::string_view path) const noexcept;
    // The length of the array at the path (empty path: the root); 0 for anything else.
    int get_count(std::string_view path = {}) const noexcept;

    // Pushes a value onto the array at "root." + path (empty path: the root); a value there
    // that is not an array is first replaced by an empty array. Raw off: the text as the body
    // of a single-quoted script string (escapes read; an apostrophe or a line break makes it
    // invalid and nothing happens). Raw on: a JSON text; white space alone pushes nothing.
    void append(std::string_view value, std::string_view path = {}, bool raw = false) noexcept;
    // Element `index` (0-based) of the value at "root." + path (empty path: the root).
    JsonDocument get_element_object(int index, std::string_view path = {}) const noexcept;
    std::string get_element_text(int index, std::string_view path = {}, bool raw = false) const noexcept;
    // root[index] = value, the value read as for append (raw on: white space alone is invalid).
    void set_root_element(int index, std::string_view value, bool raw = false) noexcept;
    // Removes element `index` of a root array, shifting the rest; a negative index counts from
    // the end, as splice does.
    void remove_root_element(int index) noexcept;
    // For "a.b[2]": removes element 2 of the array at "a.b" (the path before the first "[" and
    // the number after it; a text that is not a number counts as 0), through a JSON text of
    // that array, as the script engine did it.
    void remove_element(std::string_view path) noexcept;
    // Deletes the member at the path (evaluation rule, as set_value); an array element becomes
    // a hole, written as null.
    void remove_member(std::string_view path) noexcept;

    // Type code 0 or 4: the root becomes an empty object; 5: an empty array; others: nothing.
    void reset_as(int type_code) noexcept;
    // The root becomes the value, read as for set_root_element.
    void set_root(std::string_view value, bool raw = false) noexcept;
    // Whether "root." + path holds something other than null or undefined.
    bool exists(std::string_view path) const noexcept;
    // Replaces `names` with the member names of the object at the path (empty path: the root),
    // in order, or the indexes of an array's elements; returns their number.
    int member_names(std::vector<std::string> &names, std::string_view path = {}) const noexcept;
    // The type code of the value at "root." + path (empty path: the root).
    int type_of(std::string_view path = {}) const noexcept;
    // The root becomes an empty object.
    void clear() noexcept;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace hemo
