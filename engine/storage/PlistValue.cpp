/*
 * Stores and reads the nodes of a property list tree. Lookups that miss return a shared None node,
 * so chained access needs no checks in between.
 */
#include "engine/storage/PlistValue.h"

#include <cstdlib>

namespace engine {

namespace {
const PlistValue& noneValue() {
    // Static, so the returned reference stays valid after the call.
    static const PlistValue none;
    return none;
}
}  // namespace

const PlistValue& PlistValue::operator[](const std::string& key) const {
    auto found = dict_.find(key);
    return found == dict_.end() ? noneValue() : found->second;
}

bool PlistValue::has(const std::string& key) const {
    return dict_.count(key) != 0;
}

const PlistValue& PlistValue::at(size_t index) const {
    return index < array_.size() ? array_[index] : noneValue();
}

size_t PlistValue::size() const {
    switch (type_) {
        case Type::Dict:
            // Equals the number of entries because setEntry adds to keys_ and dict_ together.
            return keys_.size();
        case Type::Array:
            return array_.size();
        default:
            return 0;
    }
}

int PlistValue::asInt() const {
    // Reads the leading number only: "12.9" gives 12, and text that starts with no number gives 0.
    return std::atoi(text_.c_str());
}

float PlistValue::asFloat() const {
    return static_cast<float>(std::atof(text_.c_str()));
}

// "1", "true", any non-zero number: the forms a flag takes in the files we read.
bool PlistValue::asBool() const {
    return text_ == "true" || text_ == "YES" || std::atof(text_.c_str()) != 0.0;
}

PlistValue PlistValue::makeDict() {
    PlistValue value;
    value.type_ = Type::Dict;
    return value;
}

PlistValue PlistValue::makeArray() {
    PlistValue value;
    value.type_ = Type::Array;
    return value;
}

PlistValue PlistValue::makeLeaf(std::string text) {
    PlistValue value;
    value.type_ = Type::Leaf;
    value.text_ = std::move(text);
    return value;
}

void PlistValue::setEntry(const std::string& key, PlistValue value) {
    if (type_ != Type::Dict) {
        return;
    }
    auto found = dict_.find(key);
    if (found == dict_.end()) {
        // The map sorts its keys, so file order is kept separately. A repeated key must not be
        // pushed again, or keys() would list it twice.
        keys_.push_back(key);
        dict_.emplace(key, std::move(value));
    } else {
        found->second = std::move(value);
    }
}

void PlistValue::append(PlistValue value) {
    if (type_ == Type::Array) {
        array_.push_back(std::move(value));
    }
}

}  // namespace engine
