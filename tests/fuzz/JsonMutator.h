#pragma once

// A structure-aware mutator for the JSON formats (layouts, armatures): byte mutations rarely
// keep a file valid JSON, and never find a fault that needs one field to hold one value (a colour
// channel of 77, an array of exactly three elements). This one parses the input, changes one value
// the way a real file differs from another (a small whole number, a short array of them, another
// value of the file, a member removed, doubled or added under a name the file already uses) and
// writes the file back. Inputs that are not JSON, and one mutation in four, go to libFuzzer's own
// byte mutator.
//   extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* d, size_t n, size_t max, unsigned seed) {
//       return fuzzjson::mutate(d, n, max, seed);
//   }
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzzjson {

using Json = rapidjson::Value;

struct Node {
    Json* value;
    Json* parent;  // null for the root
};

// Every value of the document, depth first, without recursion.
inline std::vector<Node> allValues(rapidjson::Document& document) {
    std::vector<Node> out;
    std::vector<Node> pending = {{&document, nullptr}};
    while (!pending.empty()) {
        Node node = pending.back();
        pending.pop_back();
        out.push_back(node);
        if (node.value->IsObject()) {
            for (auto& member : node.value->GetObject())
                pending.push_back({&member.value, node.value});
        } else if (node.value->IsArray()) {
            for (auto& element : node.value->GetArray())
                pending.push_back({&element, node.value});
        }
    }
    return out;
}

// Numbers a field is most often checked against: the byte range (colours, opacities) half of the
// time, then small whole numbers, limits, and fractions.
inline Json interestingNumber(std::mt19937& rng) {
    static const int64_t kEdges[] = {-1, 0, 1, 2, 3, 100, 127, 128, 255, 256, 1000, 65535, 65536, 2147483647,
                                     -2147483648LL, 4294967296LL};
    switch (rng() % 8) {
        case 0:
        case 1:
        case 2:
        case 3:
            return Json(static_cast<int>(rng() % 256));
        case 4:
            return Json(static_cast<int>(rng() % 16));
        case 5:
            return Json(static_cast<int64_t>(kEdges[rng() % (sizeof kEdges / sizeof kEdges[0])]));
        default:
            return Json(static_cast<double>(rng() % 2000) / 8.0 - 50.0);
    }
}

inline void changeOne(rapidjson::Document& document, std::mt19937& rng) {
    auto& allocator = document.GetAllocator();
    std::vector<Node> values = allValues(document);
    std::vector<Node> numbers;
    for (const Node& node : values) {
        if (node.value->IsNumber())
            numbers.push_back(node);
    }
    // Numbers are where value-gated faults hide: one is chosen three times in four, and then most
    // often given another value outright.
    const bool number = !numbers.empty() && rng() % 4 != 0;
    const Node target = number ? numbers[rng() % numbers.size()] : values[rng() % values.size()];
    Json& value = *target.value;
    switch (number && rng() % 2 ? 0 : rng() % 8) {
        case 0:
        case 1:
            value = interestingNumber(rng);
            break;
        case 2:
            if (value.IsNumber()) {
                const int delta = static_cast<int>(rng() % 33) - 16;  // a step to a neighbouring value
                if (value.IsInt64() && value.GetInt64() > -(int64_t{1} << 62) && value.GetInt64() < (int64_t{1} << 62))
                    value = Json(value.GetInt64() + delta);
                else
                    value = Json(value.GetDouble() + delta);
            } else {
                value = interestingNumber(rng);
            }
            break;
        case 3: {  // a short array of small whole numbers
            Json array(rapidjson::kArrayType);
            const unsigned length = rng() % 5;
            for (unsigned i = 0; i < length; ++i)
                array.PushBack(Json(static_cast<int>(rng() % 10)), allocator);
            value = array;
            break;
        }
        case 4: {  // another value of the same file
            const Node& source = values[rng() % values.size()];
            if (source.value != &value && source.parent != &value) {
                Json copy(*source.value, allocator);
                value = copy;
            }
            break;
        }
        case 5:
            value = value.IsBool() ? Json(!value.GetBool()) : rng() % 2 ? Json(rapidjson::kNullType) : Json(true);
            break;
        case 6: {  // a member or element less, or one more
            Json* parent = target.parent;
            if (parent && parent->IsArray()) {
                if (rng() % 2)
                    parent->PopBack();
                else
                    parent->PushBack(Json(value, allocator), allocator);
            } else if (parent && parent->IsObject() && parent->MemberCount() > 0) {
                auto member = parent->MemberBegin() + static_cast<long>(rng() % parent->MemberCount());
                if (rng() % 2)
                    parent->RemoveMember(member);
                else
                    parent->AddMember(Json(member->name, allocator), Json(member->value, allocator), allocator);
            }
            break;
        }
        default: {  // a member under a name some object of the file uses, on another object
            std::vector<Json*> objects;
            std::vector<const Json*> names;
            for (const Node& node : values) {
                if (node.value->IsObject()) {
                    objects.push_back(node.value);
                    for (auto& member : node.value->GetObject())
                        names.push_back(&member.name);
                }
            }
            if (!objects.empty() && !names.empty()) {
                Json* object = objects[rng() % objects.size()];
                Json name(*names[rng() % names.size()], allocator);
                object->AddMember(name, interestingNumber(rng), allocator);
            }
            break;
        }
    }
}

inline size_t mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::mt19937 rng(seed);
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(data), size);
    if (document.HasParseError() || rng() % 4 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const unsigned changes = 1 + rng() % 2;
    for (unsigned i = 0; i < changes; ++i)
        changeOne(document, rng);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    if (buffer.GetSize() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, buffer.GetString(), buffer.GetSize());
    return buffer.GetSize();
}

}  // namespace fuzzjson
