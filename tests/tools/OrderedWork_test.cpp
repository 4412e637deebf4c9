// Items converted on several threads come back in input order, whatever
// the order the workers finish in; each worker converts with its own
// converter; a converter's exception reaches the caller; no more workers
// start than the batches need.
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pimconv/OrderedWork.h"

namespace {

using pimconv::OrderedWork;

TEST(OrderedWork, ResultsInInputOrderForEveryJobCount) {
    for (unsigned jobs : {1u, 2u, 8u}) {
        std::mutex mutex;
        std::set<std::thread::id> threads;
        std::vector<std::string> emitted;
        {
            OrderedWork<int, std::string> work(
                jobs,
                [&]() -> std::function<std::string(int&)> {
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        threads.insert(std::this_thread::get_id());
                    }
                    return [](int& n) {
                        // Later items of a batch finish first on other threads.
                        if (n % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
                        return std::to_string(n * n);
                    };
                },
                [&](int& n, std::string& r) { emitted.push_back(std::to_string(n) + "=" + r); });
            for (int i = 0; i < 1000; ++i) work.Add(i, 10000);  // one item a batch
            work.Finish();
        }
        ASSERT_EQ(emitted.size(), 1000u) << jobs;
        for (int i = 0; i < 1000; ++i) EXPECT_EQ(emitted[size_t(i)], std::to_string(i) + "=" + std::to_string(i * i));
        if (jobs == 1) {
            EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
        } else {
            EXPECT_LE(threads.size(), jobs);
            EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
        }
    }
}

TEST(OrderedWork, ShortInputStartsOneWorker) {
    std::atomic<int> made{0};
    int emitted = 0;
    OrderedWork<int, int> work(
        8,
        [&]() -> std::function<int(int&)> {
            ++made;
            return [](int& n) { return n; };
        },
        [&](int&, int&) { ++emitted; });
    for (int i = 0; i < 3; ++i) work.Add(i);
    work.Finish();
    EXPECT_EQ(emitted, 3);
    EXPECT_EQ(made.load(), 1);
}

TEST(OrderedWork, ConverterExceptionReachesTheCaller) {
    for (unsigned jobs : {1u, 4u}) {
        std::vector<int> emitted;
        auto run = [&] {
            OrderedWork<int, int> work(
                jobs,
                []() -> std::function<int(int&)> {
                    return [](int& n) {
                        if (n == 50) throw std::runtime_error("item 50");
                        return n;
                    };
                },
                [&](int& n, int&) { emitted.push_back(n); });
            for (int i = 0; i < 200; ++i) work.Add(i, 100000);
            work.Finish();
        };
        EXPECT_THROW(run(), std::runtime_error) << jobs;
        // What came out before the failure is the items before it, in order.
        for (size_t i = 0; i < emitted.size(); ++i) EXPECT_EQ(emitted[i], int(i));
        EXPECT_LE(emitted.size(), 50u);
    }
}

}  // namespace
