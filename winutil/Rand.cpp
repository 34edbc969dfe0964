// Rand: pseudo-random numbers, seeded from the clock at the first call.

#include <chrono>
#include <random>

#include "winutil/WinUtil.h"

namespace {

bool firstCall = true;
std::mt19937 generator;

}  // namespace

extern "C" int Rand(int range) {
    if (firstCall) {
        generator.seed(static_cast<std::mt19937::result_type>(
            std::chrono::system_clock::now().time_since_epoch().count()));
        firstCall = false;
    }
    // Every call draws, also one whose range leaves a single answer.
    if (range <= 1) {
        generator();
        return 0;
    }
    return std::uniform_int_distribution<int>(0, range - 1)(generator);
}
