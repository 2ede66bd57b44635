// How reading a machine file grows with the number of devices: the graphics devices of one
// driver and the input devices, each with its own GUID and name. The time per device should
// stay flat (linear as a whole); a check of every pair for repeats would make it grow with N.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "SimMachine.h"

namespace {

std::string Guid(long long i) {
    char text[48];
    std::snprintf(text, sizeof text, "%08X-0000-0000-0000-000000000000", static_cast<unsigned>(i));
    return text;
}

std::string MachineText(long long devices) {
    std::string graphics;
    std::string input;
    for (long long i = 0; i < devices; ++i) {
        const std::string separator = i == 0 ? "" : ",";
        graphics += separator + R"({"name": "HAL )" + std::to_string(i) + R"(", "guid": ")" +
                    Guid(i) + R"(", "renderDepths": [16, 32]})";
        input += separator + R"({"type": "joystick", "guid": ")" + Guid(i) + R"(", "name": "Pad )" +
                 std::to_string(i) + R"("})";
    }
    return R"({"graphics": {"drivers": [{"description": "D", "modes": [], "devices": [)" +
           graphics + R"(]}]}, "input": {"devices": [)" + input + "]}}";
}

void ReadManyDevices(benchmark::State& state) {
    const std::string text = MachineText(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::sim::ParseSimMachine(text, "m.json"));
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReadManyDevices)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 18)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
