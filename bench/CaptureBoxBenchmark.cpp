// How long a capture box's tick takes and how many heap allocations one costs, measured
// through the real modal loop on a simulated keyboard and game pad: a box held open for a
// number of ticks by a held key or button, then ended by its release.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "JoystickBox.h"
#include "KEYBOARDBOX.h"
#include "SimulatedInput.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Every allocation of the program goes through here and is counted; malloc and free underneath.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

using namespace input_test;

template <class Box>
void RunHeldBox(benchmark::State& state, Tick held) {
    const auto ticks = static_cast<std::size_t>(state.range(0));
    SimulatedInput input;
    if (!input.Ready()) {
        state.SkipWithError("the simulated machine did not start");
        return;
    }
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Tick> plan(ticks, held);
        plan.push_back(Idle());
        Box box(nullptr);
        input.Play(std::move(plan), box);
        box.m_deviceIndex =
            static_cast<std::int32_t>(std::is_same_v<Box, CKeyboardBox> ? kKeyboard : kPad);
        box.m_actionName = "Use";
        const long before = g_allocations.load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(box.DoModal());
        allocations += g_allocations.load() - before;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(ticks + 1));
    state.counters["allocations_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations) /
                           static_cast<double>(state.iterations() * static_cast<long>(ticks + 1)));
}

void KeyboardBoxTicks(benchmark::State& state) {
    RunHeldBox<CKeyboardBox>(state, Keys({DIK_A}));
}
void JoystickBoxTicks(benchmark::State& state) {
    RunHeldBox<CJoystickBox>(state, Buttons({3}));
}

BENCHMARK(KeyboardBoxTicks)->Arg(100)->Arg(1000);
BENCHMARK(JoystickBoxTicks)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
