// A seeded stream of random events breaks none of the board's rules. The seed and the
// number of events can be set with TOVPELKO_SEED and TOVPELKO_EVENTS (bench/random_play.sh
// runs a million); a failure names both and the step that broke.
#include <cstdlib>
#include <cstdio>
#include <string>

#include "tests/random_play.h"

namespace {

uint64_t FromEnvironment(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

TEST(RandomPlay, AMixedStreamOfEventsKeepsTheBoardWhole) {
    constexpr uint64_t DefaultSeed = 20031227, DefaultEvents = 40000;
    const uint64_t seed = FromEnvironment("TOVPELKO_SEED", DefaultSeed);
    const uint64_t events = FromEnvironment("TOVPELKO_EVENTS", DefaultEvents);
    std::printf("random play: seed %llu, %llu events\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(events));

    RandomPlay play(seed);
    const std::string broken = play.Run(events);
    EXPECT_EQ(broken, "") << "seed " << seed;
    std::printf("random play: %llu programs ended and restarted, %llu towers finished\n",
                static_cast<unsigned long long>(play.Games()), static_cast<unsigned long long>(play.Finishes()));
    EXPECT_GT(play.Finishes(), 0u) << "the stream should finish some towers";
    rt::testing::Reset();
}

}  // namespace
