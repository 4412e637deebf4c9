// Items converted on several threads and handed back in input order. The
// caller's thread reads the items and writes the results; the workers, each
// with its own converter made on its own thread, convert. Items go to the
// workers in batches (a few dozen items or a quarter of a megabyte, so that
// handing them over costs little beside converting them), and at most a few
// batches per worker are in flight, so memory stays bounded by the largest
// items rather than the input. With one job everything runs on the
// caller's thread, item after item, as without threads.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace pimconv {

// The jobs of -j 0 (or none given): the cores this process may run on.
unsigned DefaultJobs();

template <class Task, class Result>
class OrderedWork {
public:
    using Convert = std::function<Result(Task&)>;
    using Emit = std::function<void(Task&, Result&)>;

    // makeConvert runs once on each worker (on the caller's thread for one
    // job) and gives the conversion of that worker. emit gets each task with
    // its result, in the order the tasks came, on the caller's thread.
    // Workers start as the batches need them, so a short input costs no
    // more threads (and converters) than it has batches.
    OrderedWork(unsigned jobs, std::function<Convert()> makeConvert, Emit emit, std::size_t perWorker = 4)
        : m_emit(std::move(emit)),
          m_makeConvert(std::move(makeConvert)),
          m_jobs(jobs < 1 ? 1 : jobs),
          m_limit(std::size_t(m_jobs) * perWorker) {
        if (m_jobs == 1) m_inline = m_makeConvert();
    }
    ~OrderedWork() { Stop(); }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // Converts a task of about `bytes` bytes; emits the results that are
    // ready, waiting while the window is full.
    void Add(Task task, std::size_t bytes = 0) {
        if (m_jobs == 1) {
            Result result = m_inline(task);
            m_emit(task, result);
            return;
        }
        m_batch.push_back(std::move(task));
        m_batchBytes += bytes;
        if (m_batch.size() >= kBatchItems || m_batchBytes >= kBatchBytes) Submit();
    }
    // Emits every result still to come.
    void Finish() {
        if (m_jobs == 1) return;
        if (!m_batch.empty()) Submit();
        std::unique_lock<std::mutex> lock(m_mutex);
        EmitReady(lock, 0);
    }

private:
    static constexpr std::size_t kBatchItems = 32;
    static constexpr std::size_t kBatchBytes = std::size_t(1) << 18;

    struct Slot {
        std::vector<Task> tasks;
        std::vector<Result> results;
        bool done = false;
    };

    void Submit() {
        std::unique_lock<std::mutex> lock(m_mutex);
        EmitReady(lock, m_limit - 1);
        m_window.push_back(Slot{std::move(m_batch), {}, false});
        m_batch.clear();
        m_batchBytes = 0;
        if (m_window.size() - m_takenAhead > m_idle && m_workers.size() < m_jobs)
            m_workers.emplace_back([this] { Work(); });
        m_work.notify_one();
    }

    // Emits in order until at most `keep` batches are in the window, and any
    // finished ones at its front. A worker's exception ends the work here.
    void EmitReady(std::unique_lock<std::mutex>& lock, std::size_t keep) {
        for (;;) {
            if (m_failure) std::rethrow_exception(m_failure);
            if (!m_window.empty() && m_window.front().done) {
                Slot slot = std::move(m_window.front());
                m_window.pop_front();
                --m_takenAhead;
                lock.unlock();
                for (std::size_t i = 0; i < slot.tasks.size(); ++i) m_emit(slot.tasks[i], slot.results[i]);
                lock.lock();
                continue;
            }
            if (m_window.size() <= keep) return;
            m_done.wait(lock);
        }
    }

    void Work() {
        Convert convert;
        try {
            convert = m_makeConvert();
        } catch (...) {
            Fail(std::current_exception());
            return;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_work.wait(lock, [this] { return m_stop || m_takenAhead < m_window.size(); });
            --m_idle;
            if (m_stop) return;
            // Slots stay where they are while the window grows at its end
            // and shrinks at its front (a deque keeps its elements in place).
            Slot& slot = m_window[m_takenAhead++];
            lock.unlock();
            std::vector<Result> results;
            std::exception_ptr failure;
            try {
                results.reserve(slot.tasks.size());
                for (Task& task : slot.tasks) results.push_back(convert(task));
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure && !m_failure) m_failure = failure;
            slot.results = std::move(results);
            slot.done = !failure;
            m_done.notify_all();
        }
    }

    void Fail(std::exception_ptr failure) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_failure) m_failure = failure;
        m_done.notify_all();
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (std::thread& t : m_workers) t.join();
    }

    Emit m_emit;
    std::function<Convert()> m_makeConvert;
    unsigned m_jobs;
    std::size_t m_limit;  // batches in flight
    Convert m_inline;
    std::vector<Task> m_batch;  // not yet handed over
    std::size_t m_batchBytes = 0;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_work, m_done;
    std::deque<Slot> m_window;
    std::size_t m_takenAhead = 0;  // batches of the window given to a worker, from its front
    std::size_t m_idle = 0;        // workers waiting for a batch
    std::exception_ptr m_failure;
    bool m_stop = false;
};

}  // namespace pimconv
