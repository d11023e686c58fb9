// A thousand games and replays in one window, played as a player would: the suite that
// test.sh also runs under valgrind, where every leak or invalid access would show.
#include "tests/form1_probe.h"

namespace {

constexpr int Games = 1000;
constexpr int LowestHeights = 3;  // heights 1 to 3 keep the run short

class Soak : public Form1Test {
protected:
    // Solves the tower by hand with the pointer: a move over a peg's bottom slot image, a click.
    void PlayByHand(int height) {
        std::vector<std::pair<int16_t, int16_t>> moves;
        Solve(height, 1, 3, 2, moves);
        for (auto [from, to] : moves)
            for (int16_t peg : {from, to}) {
                form.Pic(9 * peg).RaiseMouseMove(0, 0, 0, 0);
                form.Pic(9 * peg).RaiseClick();
            }
    }
    static void Solve(int n, int16_t from, int16_t to, int16_t spare, std::vector<std::pair<int16_t, int16_t>>& out) {
        if (n == 0) return;
        Solve(n - 1, from, spare, to, out);
        out.emplace_back(from, to);
        Solve(n - 1, spare, to, from, out);
    }
};

TEST_F(Soak, AThousandGamesAndReplaysEachEndInAFinishedTower) {
    for (int game = 0; game < Games; ++game) {
        const int height = game % LowestHeights + 1;
        form.tinggi(height).RaiseClick();  // no game in progress: no question
        if (game % 2 == 0) {
            form.solve1.RaiseClick();
            TickToEnd();
        } else {
            PlayByHand(height);
        }
        ASSERT_TRUE(form.GamesSelesai) << "game " << game;
        ASSERT_EQ(probe.Peg(3).size(), static_cast<size_t>(height)) << "game " << game;
        ASSERT_TRUE(Form2.IsLoaded()) << "game " << game;
        if (game % 3 == 0) Form2.RaiseClick();  // else the next game closes it
    }
}

}  // namespace
