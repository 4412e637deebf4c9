// Items converted on several threads and handed back in input order. The
// caller's thread reads the items and writes the results; the workers, each
// with its own converter made on its own thread, convert. At most a few
// items per worker are in flight, so memory stays bounded by the largest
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
    // Workers start as the tasks need them, so a short input costs no more
    // threads (and converters) than it has items.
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

    // Converts a task; emits the results that are ready, waiting while the
    // window is full.
    void Add(Task task) {
        if (m_jobs == 1) {
            Result result = m_inline(task);
            m_emit(task, result);
            return;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        EmitReady(lock, m_limit - 1);
        m_window.push_back(Slot{std::move(task), std::nullopt, false});
        if (m_window.size() - m_takenAhead > m_idle && m_workers.size() < m_jobs)
            m_workers.emplace_back([this] { Work(); });
        m_work.notify_one();
    }
    // Emits every result still to come.
    void Finish() {
        if (m_jobs == 1) return;
        std::unique_lock<std::mutex> lock(m_mutex);
        EmitReady(lock, 0);
    }

private:
    struct Slot {
        Task task;
        std::optional<Result> result;
        bool taken;
    };

    // Emits in order until at most `keep` tasks are in the window, and any
    // finished ones at its front. A worker's exception ends the work here.
    void EmitReady(std::unique_lock<std::mutex>& lock, std::size_t keep) {
        for (;;) {
            if (m_failure) std::rethrow_exception(m_failure);
            if (!m_window.empty() && m_window.front().result) {
                Slot slot = std::move(m_window.front());
                m_window.pop_front();
                --m_takenAhead;
                lock.unlock();
                m_emit(slot.task, *slot.result);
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
            slot.taken = true;
            lock.unlock();
            std::optional<Result> result;
            std::exception_ptr failure;
            try {
                result.emplace(convert(slot.task));
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure && !m_failure) m_failure = failure;
            slot.result = std::move(result);
            if (failure) slot.result.reset();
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
    std::size_t m_limit;
    Convert m_inline;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_work, m_done;
    std::deque<Slot> m_window;
    std::size_t m_takenAhead = 0;  // slots of the window given to a worker, from its front
    std::size_t m_idle = 0;        // workers waiting for a task
    std::exception_ptr m_failure;
    bool m_stop = false;
};

}  // namespace pimconv
