/*
 * Translates a JNI method signature into one-letter codes, reading from left to right with a
 * shared position that readType moves past each type it accepts.
 */
#include "engine/platform/JniSignature.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

const char kStringType[] = "Ljava/lang/String;";

// Reads one type at `pos`; returns its code or 0 when it is not one the bridge passes.
char readType(const std::string& signature, size_t* pos) {
    if (*pos >= signature.size())
        return 0;
    char code = signature[*pos];
    switch (code) {
        case 'V':
        case 'Z':
        case 'I':
        case 'F':
            ++*pos;
            return code;
        case 'L':
            // The size less one leaves out the closing zero, so 18 characters are compared and
            // skipped.
            if (signature.compare(*pos, sizeof(kStringType) - 1, kStringType) == 0) {
                *pos += sizeof(kStringType) - 1;
                return 'S';
            }
            // Another class, like an array's '[' below, gives 0 and makes parse refuse the whole
            // signature.
            return 0;
        default:
            return 0;
    }
}

}  // namespace

// In "(ILjava/lang/String;)V" the position goes 1, 2, 20, then 21 past the bracket and 22 after
// 'V', which equals the size. The result is parameters 'I', 'S' and return type 'V'. On failure
// *out stays untouched.
bool JniSignature::parse(const std::string& signature, JniSignature* out) {
    JniSignature parsed;
    size_t pos = 0;
    bool ok = !signature.empty() && signature[pos++] == '(';
    while (ok && pos < signature.size() && signature[pos] != ')') {
        char type = readType(signature, &pos);
        ok = type != 0 && type != 'V';
        parsed.parameters_.push_back(type);
    }
    ok = ok && pos < signature.size() && signature[pos++] == ')';
    if (ok) {
        parsed.returnType_ = readType(signature, &pos);
        // Text left over after the return type makes the signature malformed.
        ok = parsed.returnType_ != 0 && pos == signature.size();
    }
    if (!ok) {
        log("JNI: unsupported method signature \"%s\"", signature.c_str());
        return false;
    }
    if (out)
        *out = parsed;
    return true;
}

}  // namespace engine
