// StrXor: a bytewise XOR of a text with a repeated key.

#include <cstring>
#include <string>

#include "winutil/WinUtil.h"

extern "C" const char* StrXor(const char* text, const char* key) {
    static std::string result;
    result = text ? text : "";
    const std::string k0 = key ? key : "";
    if (k0.empty()) return result.c_str();
    // The whole key is appended until it is as long as the text.
    std::string k = k0;
    while (k.size() < result.size()) k += k0;
    for (size_t i = 0; i < result.size(); ++i) result[i] = char(result[i] ^ k[i]);
    return result.c_str();
}
