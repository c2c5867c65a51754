/*
 * Exercises a queue that carries numbered messages to windows named by integer handles.
 * PostMessage reports whether the handle was accepted and only queues; ProcessPostedMessages or
 * the Qt event loop later calls onMessage on the GUI thread. RecordingWindow keeps what arrives,
 * and the tests compare that with what was posted, from the same thread, from others, and while
 * windows are being destroyed. The Qt application has to exist before any of this, so the fixture
 * asks for it first.
 */
#include "platform/WindowMessages.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/support/QtTestApp.h"

namespace velquor {
namespace {

using Message = std::tuple<unsigned, std::intptr_t, std::intptr_t>;

// received and threads grow together, one entry per delivery. They have no lock, so they are to be
// touched on the GUI thread alone, which is also the thread the tests run on.
class RecordingWindow : public MessageWindow {
public:
    std::vector<Message> received;
    std::vector<QThread*> threads;
    int forwardCount = 0;  // message 2 posts message 2 again this many times
    std::function<void()> afterEach;

protected:
    void onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override {
        received.emplace_back(message, wParam, lParam);
        threads.push_back(QThread::currentThread());
        // The count drops before the post, so the chain ends by itself: with forwardCount 2 and a
        // first wParam of 0, the window receives 0, 1 and 2.
        if (message == 2 && forwardCount > 0) {
            --forwardCount;
            PostMessage(handle(), 2, wParam + 1, 0);
        }
        // The hook runs inside the handler, after the message is recorded, so a hook that waits
        // also holds up the delivery.
        if (afterEach) afterEach();
    }
};

class WindowMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApp(); }
};

TEST_F(WindowMessagesTest, HandlesArePositiveIncreasingAndNeverReused) {
    WindowHandle first;
    {
        RecordingWindow w;
        first = w.handle();
        EXPECT_GT(first, 0);
        // This message is accepted but still queued when w is destroyed, so the later
        // ProcessPostedMessages() has a leftover that must not reach a or b.
        EXPECT_TRUE(PostMessage(first, 1, 0, 0));
    }
    RecordingWindow a, b;
    EXPECT_GT(a.handle(), first);
    EXPECT_GT(b.handle(), a.handle());
    EXPECT_FALSE(PostMessage(first, 1, 0, 0));  // the old handle names nothing now
    ProcessPostedMessages();
    EXPECT_TRUE(a.received.empty());
    EXPECT_TRUE(b.received.empty());
}

TEST_F(WindowMessagesTest, DeliversInPostingOrderOnTheGuiThread) {
    RecordingWindow w;
    std::vector<Message> expected;
    for (int i = 0; i < 100; ++i) {
        // Seven message numbers repeat while wParam keeps rising, so a queue that grouped by
        // number would fail. For example i = 8 gives (1001, 8, -8).
        const Message m{static_cast<unsigned>(1000 + i % 7), i, -i};
        expected.push_back(m);
        ASSERT_TRUE(PostMessage(w.handle(), std::get<0>(m), std::get<1>(m), std::get<2>(m)));
    }
    EXPECT_TRUE(w.received.empty());  // queued, not called in place
    ProcessPostedMessages();
    EXPECT_EQ(w.received, expected);
    for (QThread* t : w.threads) EXPECT_EQ(t, test::TestApp().thread());
}

TEST_F(WindowMessagesTest, MessagesToUnknownHandlesAreRefused) {
    EXPECT_FALSE(PostMessage(NoWindow, 1, 0, 0));
    EXPECT_FALSE(PostMessage(-5, 1, 0, 0));
    EXPECT_FALSE(PostMessage(1'000'000'000'000, 1, 0, 0));
}

TEST_F(WindowMessagesTest, AWindowDestroyedWithQueuedMessagesDropsThem) {
    auto other = std::make_unique<RecordingWindow>();
    auto doomed = std::make_unique<RecordingWindow>();
    // The handle is copied out because it is needed after the window is gone.
    const WindowHandle h = doomed->handle();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(PostMessage(h, 7, i, 0));
        // The two windows' messages alternate in the queue, so dropping those of one has to leave
        // its neighbours in place.
        ASSERT_TRUE(PostMessage(other->handle(), 8, i, 0));
    }
    doomed.reset();
    EXPECT_FALSE(PostMessage(h, 7, 99, 0));
    ProcessPostedMessages();  // nothing for the dead window is delivered (or crashes)
    EXPECT_EQ(other->received.size(), 10u);
}

TEST_F(WindowMessagesTest, PostsFromOtherThreadsArriveInTheirOrder) {
    RecordingWindow w;
    const WindowHandle h = w.handle();
    constexpr int PerThread = 2000;
    std::vector<std::thread> posters;
    for (unsigned t = 0; t < 4; ++t)
        posters.emplace_back([h, t] {
            // The message number says which thread posted and wParam counts within that thread.
            // Order is checked per thread only, since the four may interleave in any way.
            for (int i = 0; i < PerThread; ++i) PostMessage(h, t, i, 0);
        });
    for (auto& p : posters) p.join();
    ProcessPostedMessages();
    ASSERT_EQ(w.received.size(), 4u * PerThread);
    std::vector<std::intptr_t> next(4, 0);
    for (const auto& [message, wParam, lParam] : w.received) {
        // message is used as an index into next, so a value out of range has to end the test
        // first.
        ASSERT_LT(message, 4u);
        EXPECT_EQ(wParam, next[message]) << "thread " << message;
        // Continuing from the value that arrived reports one gap once, instead of failing for
        // every later message of that thread.
        next[message] = wParam + 1;
    }
    for (QThread* t : w.threads) ASSERT_EQ(t, test::TestApp().thread());
}

// A device thread posts while the GUI thread delivers, with no join or lock
// of ours between them (as a sound card's pump does). Every message arrives
// once, in order, with its values. The ThreadSanitizer build (-DVQ_SANITIZE=thread)
// also fails it when the event's hand-over through Qt is not visible to the checker.
TEST_F(WindowMessagesTest, PostsFromARunningThreadArriveWhileTheyAreDelivered) {
    RecordingWindow w;
    const WindowHandle h = w.handle();
    constexpr int Count = 3000;
    std::thread poster([h] {
        for (int i = 0; i < Count; ++i) {
            PostMessage(h, 5, i, -i);
            // The pauses, 47 in 3000 posts, stretch the posting out so that it overlaps with the
            // delivery loop.
            if (i % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // A lost message would keep the loop waiting forever; the deadline turns that into a failed
    // size check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (w.received.size() < static_cast<std::size_t>(Count) && std::chrono::steady_clock::now() < deadline) {
        ProcessPostedMessages();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    poster.join();
    ASSERT_EQ(w.received.size(), static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i) ASSERT_EQ(w.received[i], Message(5u, i, -i)) << "message " << i;
}

TEST_F(WindowMessagesTest, AThreadPostingWhileWindowsComeAndGoNeverCrashes) {
    std::atomic<bool> stop{false};
    std::atomic<WindowHandle> target{NoWindow};
    std::atomic<long> accepted{0};
    std::thread poster([&] {
        while (!stop) {
            if (PostMessage(target.load(), 3, 0, 0)) ++accepted;
        }
    });
    long delivered = 0;
    for (int i = 0; i < 200; ++i) {
        // w dies at the end of each pass while target still holds its handle, so the poster keeps
        // hitting windows that are live, closing or gone.
        RecordingWindow w;
        target = w.handle();
        ProcessPostedMessages();
        delivered += static_cast<long>(w.received.size());
    }
    stop = true;
    // A message can be delivered before its poster reaches ++accepted. Only after the join is the
    // count complete enough to compare.
    poster.join();
    ProcessPostedMessages();
    EXPECT_LE(delivered, accepted.load());
}

TEST_F(WindowMessagesTest, AnotherThreadThatAnswersEveryMessageDoesNotHoldUpTheCall) {
    // Each delivery has another thread post the next message before the handler
    // returns, so the queue never runs dry; the call returns all the same.
    RecordingWindow w;
    const WindowHandle h = w.handle();
    std::atomic<bool> stop{false};
    std::atomic<long> asked{0}, answered{0};
    w.afterEach = [&] {
        // Each delivery raises asked and then waits until answered has caught up, which means the
        // next message is already queued when the handler returns.
        const long wanted = ++asked;
        while (answered.load() < wanted && !stop) std::this_thread::yield();
    };
    std::thread answerer([&] {
        while (!stop) {
            if (answered.load() < asked.load()) {
                // The post has to come before ++answered: the other way round, the handler could
                // return while the queue was still empty.
                PostMessage(h, 4, answered.load() + 1, 0);
                ++answered;
            } else {
                std::this_thread::yield();
            }
        }
    });
    PostMessage(h, 4, 0, 0);
    ProcessPostedMessages();
    const std::size_t deliveredByOneCall = w.received.size();
    stop = true;
    answerer.join();
    EXPECT_GE(deliveredByOneCall, 1u);
    // The bound allows a few extra deliveries but not an endless chase; a call that followed every
    // answer would not return at all.
    EXPECT_LT(deliveredByOneCall, 10u);
}

TEST_F(WindowMessagesTest, ProcessPostedMessagesFollowsMessagesPostedByHandlers) {
    RecordingWindow w;
    w.forwardCount = 50;
    PostMessage(w.handle(), 2, 0, 0);
    ProcessPostedMessages();
    // The first message plus 50 forwarded ones make 51, with wParam running from 0 to 50, all
    // within one call.
    ASSERT_EQ(w.received.size(), 51u);
    EXPECT_EQ(std::get<1>(w.received.back()), 50);
}

TEST_F(WindowMessagesTest, TheEventLoopDeliversToo) {
    RecordingWindow w;
    PostMessage(w.handle(), 9, 1, 2);
    // quit() has no effect before the loop runs, so it is left to a zero timer that fires inside
    // exec().
    QTimer::singleShot(0, &test::TestApp(), [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    ASSERT_EQ(w.received.size(), 1u);
    EXPECT_EQ(w.received[0], Message(9, 1, 2));
}

}  // namespace
}  // namespace velquor
