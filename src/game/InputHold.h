#pragma once

#include <functional>
#include <utility>
#include <vector>

// Input that comes while the game is busy with a step that runs beside the window (a deal, the
// end of a game with its message and its high-score check) waits for that step, as it would
// under a modal window, and then comes in the order it came.
class InputHold {
public:
    using Input = std::function<void()>;

    // `busy` tells whether input must wait now.
    explicit InputHold(std::function<bool()> busy)
        : m_busy(std::move(busy)) {}

    // Runs `input` now, or once the game is free again.
    void RunWhenFree(Input input) {
        if (m_busy())
            m_held.push_back(std::move(input));
        else
            input();
    }

    // The step has ended: what waited runs through `run`, each in turn. Input that makes the
    // game busy again makes the rest wait once more.
    void RunHeld(const std::function<void(const Input&)>& run) {
        for (const Input& input : std::exchange(m_held, {}))
            run([this, &input] { RunWhenFree(input); });
    }

    void Drop() { m_held.clear(); }

private:
    std::function<bool()> m_busy;
    std::vector<Input> m_held;
};
