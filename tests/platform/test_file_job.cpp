// The line of file jobs: only the latest job's result and steps are seen, on the context's
// thread; what a job threw comes back with its result.

#include "platform/FileJob.h"

#include <QAtomicInt>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <memory>
#include <stdexcept>

namespace {

// Holds a job on its worker until it is let go, as a slow file would.
class Gate {
public:
    // The destructor opens the gate, so a held job can finish even when a check fails and returns
    // early. Where a Gate is declared after its QThreadPool, it is destroyed first, and the pool's
    // destructor, which waits for its jobs, does not wait on a closed gate.
    ~Gate() { Open(); }
    // On the worker: waits until the gate opens.
    void Wait() {
        // Tells the test thread, through Reached, that the job is now held.
        m_reached.release();
        // Takes the one permit that Open gives and puts it back at once, so every later waiter
        // passes too: one Open frees all three held jobs of the jobs-of-their-own test.
        m_open.acquire();
        m_open.release();
    }
    // The job has begun and waits at the gate.
    bool Reached() { return m_reached.tryAcquire(1, 5000); }
    void Open() {
        // Gives the permit only once, so the destructor's Open after an explicit one adds no
        // second permit.
        if (!std::exchange(m_opened, true))
            m_open.release();
    }

private:
    QSemaphore m_open;
    QSemaphore m_reached;
    // Read and written only on the test thread.
    bool m_opened = false;
};

// What happens while the first job is held on its worker.
enum class Meanwhile { Nothing, NewerJob, Forget, LineGone, ContextGone };

// Delivered results, and the thread each came on.
struct Seen {
    QList<int> results;
    // Starts true and stays false once any delivery arrives on a thread other than the
    // application's.
    bool onContextThread = true;
    void Add(int result) {
        results << result;
        onContextThread = onContextThread && QThread::currentThread() == qApp->thread();
    }
};

// Milliseconds, for the QTRY timeouts and semaphore waits below.
constexpr int kWait = 5000;

} // namespace

// Registers Meanwhile with the meta-type system so that it can be a QTest data column.
Q_DECLARE_METATYPE(Meanwhile)

class TestFileJob : public QObject {
    Q_OBJECT
private slots:
    void onlyTheLatestJobIsSeen_data() {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<QList<int>>("seen");
        QTest::addColumn<bool>("busyAfter");
        QTest::newRow("alone: its result") << Meanwhile::Nothing << QList<int>{1} << false;
        QTest::newRow("a newer job: only its result")
            << Meanwhile::NewerJob << QList<int>{2} << false;
        QTest::newRow("forgotten: nothing") << Meanwhile::Forget << QList<int>{} << false;
        QTest::newRow("the line gone: nothing") << Meanwhile::LineGone << QList<int>{} << false;
        QTest::newRow("the context gone: nothing")
            << Meanwhile::ContextGone << QList<int>{} << false;
    }

    void onlyTheLatestJobIsSeen() {
        QFETCH(Meanwhile, meanwhile);
        QFETCH(QList<int>, seen);
        QFETCH(bool, busyAfter);
        // The test's own pool, so waitForDone below waits for this test's jobs alone.
        QThreadPool pool;
        // Held by pointer so that the ContextGone row can destroy it while the job is held.
        auto context = std::make_unique<QObject>();
        auto line = std::make_unique<LatestFileJob>(context.get(), &pool);
        Gate gate;
        Seen delivered;
        // The handler gets a callable: calling it gives the job's value, 1 here, or rethrows what
        // the job threw.
        line->Start(
            [&gate] {
                gate.Wait();
                return 1;
            },
            [&delivered](auto result) { delivered.Add(result()); });
        // Busy is already true before the job has begun on its worker.
        QVERIFY(line->Busy());
        // Waits until the job stands at the gate, so the step below happens while it runs and not
        // before it starts.
        QVERIFY(gate.Reached());
        switch (meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::NewerJob:
            // The newer job returns 2 and may run on a second worker while the first is still
            // held.
            line->Start([] { return 2; }, [&delivered](auto result) { delivered.Add(result()); });
            break;
        case Meanwhile::Forget:
            line->Forget();
            break;
        case Meanwhile::LineGone:
            line.reset();
            break;
        case Meanwhile::ContextGone:
            context.reset();
            break;
        }
        gate.Open();
        pool.waitForDone();
        // Handles on this thread what the jobs posted, so the deliveries are made before they are
        // compared.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(delivered.results, seen);
        QVERIFY(delivered.onContextThread);
        // After LineGone or ContextGone one of the two no longer exists, so Busy is checked only
        // when both remain.
        if (line && context)
            QCOMPARE(line->Busy(), busyAfter);
    }

    void stepsOfAStaleJobAreDroppedAndItLearnsSo_data() {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<bool>("toldStale");
        QTest::newRow("alone: every step") << Meanwhile::Nothing << QList<int>{1, 2} << false;
        QTest::newRow("a newer job: the steps before it and the newer one's")
            << Meanwhile::NewerJob << QList<int>{1, 20} << true;
        QTest::newRow("forgotten: the steps before") << Meanwhile::Forget << QList<int>{1} << true;
        QTest::newRow("the line gone: told stale") << Meanwhile::LineGone << QList<int>{1} << true;
    }

    void stepsOfAStaleJobAreDroppedAndItLearnsSo() {
        QFETCH(Meanwhile, meanwhile);
        QFETCH(QList<int>, steps);
        QFETCH(bool, toldStale);
        QThreadPool pool;
        // With one worker, the newer job of the NewerJob row starts only after the held one
        // returns. Its step 20 therefore follows the first job's dropped step 2, which gives {1,
        // 20}.
        pool.setMaxThreadCount(1);
        QObject context;
        auto line = std::make_unique<LatestFileJob>(&context, &pool);
        Gate gate;
        QSemaphore firstStepSent;
        // Starts at -1, which bool() reads as true, so a job that never reaches Stale fails the
        // row that expects false.
        QAtomicInt stale = -1;
        Seen seenSteps;
        line->StartWith<int>(
            [&](const JobProgress<int>& progress) {
                progress.Report(1);
                firstStepSent.release();
                gate.Wait();
                // Read after the gate opens, once the row's change has been made.
                stale = progress.Stale();
                progress.Report(2);
                return 0;
            },
            [&seenSteps](int step) { seenSteps.Add(step); }, [](auto) {});
        QVERIFY(firstStepSent.tryAcquire(1, kWait));
        // Step 1 reaches this thread before the change, which is why every row expects it.
        QTRY_COMPARE_WITH_TIMEOUT(seenSteps.results, QList<int>{1}, kWait);
        switch (meanwhile) {
        case Meanwhile::NewerJob:
            line->StartWith<int>(
                [](const JobProgress<int>& progress) {
                    progress.Report(20);
                    return 0;
                },
                [&seenSteps](int step) { seenSteps.Add(step); }, [](auto) {});
            break;
        case Meanwhile::Forget:
            line->Forget();
            break;
        case Meanwhile::LineGone:
            line.reset();
            break;
        // Nothing needs no step, and ContextGone has no row in this test.
        default:
            break;
        }
        gate.Open();
        pool.waitForDone();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(seenSteps.results, steps);
        QVERIFY(seenSteps.onContextThread);
        QCOMPARE(bool(stale.loadRelaxed()), toldStale);
    }

    // A job that waited for a worker while a newer one came is not begun at all.
    void aJobThatGoesStaleBeforeItBeginsIsNotRun() {
        QThreadPool pool;
        // The gate job below takes the only worker, so both line jobs wait in the queue until the
        // gate opens.
        pool.setMaxThreadCount(1);
        QObject context;
        LatestFileJob line(&context, &pool);
        Gate gate;
        pool.start([&gate] { gate.Wait(); });
        QAtomicInt runs = 0;
        // fetchAndAddRelaxed returns the old count, so the first run returns 1 and a second would
        // return 2.
        const auto job = [&runs] { return runs.fetchAndAddRelaxed(1) + 1; };
        QList<int> seen;
        line.Start(job, [&seen](auto result) { seen << result(); });
        // This Start makes the queued first job stale before it begins, so only one run happens:
        // runs is 1 and seen is {1}.
        line.Start(job, [&seen](auto result) { seen << result(); });
        gate.Open();
        pool.waitForDone();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(runs.loadRelaxed(), 1);
        QCOMPARE(seen, QList<int>{1});
    }

    void whatAJobThrowsComesBackWithItsResult_data() {
        QTest::addColumn<bool>("onALine");
        QTest::newRow("a line's job") << true;
        QTest::newRow("a job of its own") << false;
    }

    void whatAJobThrowsComesBackWithItsResult() {
        QFETCH(bool, onALine);
        QObject context;
        LatestFileJob line(&context);
        const auto job = []() -> int { throw std::runtime_error("no such file"); };
        QString caught;
        const auto then = [&caught](auto result) {
            try {
                // Calling the result rethrows here what the job threw on its worker.
                result();
            } catch (const std::runtime_error& error) {
                caught = QString::fromUtf8(error.what());
            }
        };
        if (onALine)
            line.Start(job, then);
        else
            StartFileJob(&context, job, then);
        // QTRY runs the event loop while it waits, and that is how the delivery gets through.
        QTRY_COMPARE_WITH_TIMEOUT(caught, QStringLiteral("no such file"), kWait);
    }

    // Jobs of their own do not make each other stale; each is dropped only with its context.
    void jobsOfTheirOwnAreEachSeenWhileTheirContextLives() {
        QObject context;
        auto gone = std::make_unique<QObject>();
        Gate gate;
        QList<int> seen;
        // Makes a job that waits at the shared gate and then returns result.
        const auto held = [&gate](int result) {
            return [&gate, result] {
                gate.Wait();
                return result;
            };
        };
        StartFileJob(&context, held(1), [&seen](auto result) { seen << result(); });
        StartFileJob(gone.get(), held(2), [&seen](auto result) { seen << result(); });
        StartFileJob(&context, held(3), [&seen](auto result) { seen << result(); });
        // Destroyed while its job is held, so the result 2 is dropped.
        gone.reset();
        gate.Open();
        QThreadPool::globalInstance()->waitForDone();
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, kWait);
        // The jobs may deliver in either order, so the list is sorted before the comparison.
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, (QList<int>{1, 3}));
    }

    void workAfterAResultGoesOnOnlyWhileItsJobIsTheLatest_data() {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("nothing meanwhile") << Meanwhile::Nothing << true;
        QTest::newRow("a newer job") << Meanwhile::NewerJob << false;
        QTest::newRow("forgotten") << Meanwhile::Forget << false;
    }

    void workAfterAResultGoesOnOnlyWhileItsJobIsTheLatest() {
        QFETCH(Meanwhile, meanwhile);
        QFETCH(bool, goesOn);
        QObject context;
        LatestFileJob line(&context);
        bool wentOn = false;
        std::function<void()> next;
        line.Start([] { return 1; },
                   [&](auto) { next = line.WhileLatest([&wentOn] { wentOn = true; }); });
        QTRY_VERIFY_WITH_TIMEOUT(bool(next), kWait);
        if (meanwhile == Meanwhile::NewerJob)
            line.Start([] { return 2; }, [](auto) {});
        else if (meanwhile == Meanwhile::Forget)
            line.Forget();
        // Called after the row's change, outside the handler.
        next();
        QCOMPARE(wentOn, goesOn);
        // Lets the second job of the NewerJob row finish before line and context go out of scope.
        QThreadPool::globalInstance()->waitForDone();
    }
};

// Runs the tests under a QCoreApplication with no GUI, the qApp whose thread Seen compares with.
QTEST_GUILESS_MAIN(TestFileJob)
#include "test_file_job.moc"
