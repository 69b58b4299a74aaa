#pragma once

#include <string>
#include <vector>

namespace engine {

// The parts of a JNI method signature the host bridge uses: parameters and the return type,
// each one of 'V' (void, return only), 'Z' (boolean), 'I' (int), 'F' (float) or 'S' (a
// java.lang.String, written "Ljava/lang/String;").
class JniSignature {
public:
    // False (and a log line) for a malformed signature or a type the bridge does not pass.
    static bool parse(const std::string& signature, JniSignature* out);

    const std::vector<char>& parameters() const { return parameters_; }
    char returnType() const { return returnType_; }

private:
    std::vector<char> parameters_;
    char returnType_ = 'V';
};

}  // namespace engine
