#pragma once

#include "platform/ListOrder.h"
#include "scores/TopList.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Two running copies of the game, each a process of its own, add `entriesEach` entries to one
// list at the same time through `save`, which tells whether a save succeeded; a copy with a
// failed save ends with a failure that the test sees. `expected` gets the lines the list must
// then hold, in list order. `become`, where given, makes each copy what the test needs (another
// account, say) before it saves, and tells whether it could. Call it inside
// ASSERT_NO_FATAL_FAILURE.
inline void SaveFromTwoCopiesTogether(int entriesEach,
                                      const std::function<bool(const QString& line)>& save,
                                      QStringList& expected,
                                      const std::function<bool(int copy)>& become = {}) {
    constexpr int kCopies = 2;
    expected.clear();
    std::vector<pid_t> copies;
    for (int copy = 0; copy < kCopies; ++copy) {
        QStringList own;
        for (int i = 0; i < entriesEach; ++i)
            own.append(EntryLine(QString::number(i), "200", QStringLiteral("Kopi %1").arg(copy)));
        expected += own;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (become && !become(copy))
                ::_exit(2);
            for (const QString& line : own) {
                if (!save(line))
                    ::_exit(1);
            }
            ::_exit(0);
        }
        copies.push_back(pid);
    }
    for (const pid_t pid : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SortInListOrder(expected);
}
