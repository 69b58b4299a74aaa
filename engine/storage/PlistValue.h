#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// One node of a parsed XML property list. Leaves (string, integer, real, true, false) are kept
// as text: integers and reals as written, true as "1" and false as "0", which is what callers
// convert with atoi / atof.
class PlistValue {
public:
    enum class Type { None, Dict, Array, Leaf };

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isLeaf() const { return type_ == Type::Leaf; }
    bool isNone() const { return type_ == Type::None; }

    // Dict access; a missing key yields a shared None value.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;
    const std::vector<std::string>& keys() const { return keys_; }  // in file order

    // Array access; an index out of range yields a shared None value.
    const PlistValue& at(size_t index) const;
    size_t size() const;  // children of a dict or array, 0 otherwise

    const std::string& text() const { return text_; }  // "" unless a leaf
    int asInt() const;
    float asFloat() const;
    bool asBool() const;

    static PlistValue makeDict();
    static PlistValue makeArray();
    static PlistValue makeLeaf(std::string text);
    void setEntry(const std::string& key, PlistValue value);  // dict; replaces a repeated key
    void append(PlistValue value);                            // array

private:
    Type type_ = Type::None;
    std::string text_;
    std::vector<std::string> keys_;
    std::map<std::string, PlistValue> dict_;
    std::vector<PlistValue> array_;
};

}  // namespace engine
