#include "app/Workers.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kNoMoreJobs = -1;

struct Worker {
    pid_t pid = -1;
    int jobs = -1;     // the parent writes job indices here
    int results = -1;  // and reads framed results here
    int current = -1;  // the job it plays now; -1 when idle
    std::string inbox;  // bytes read but not yet a whole result
};

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The worker's side: a job index in, its result out as a length and the bytes, until the
// parent says there is no more or goes away.
[[noreturn]] void serve(int jobs, int results, const std::function<std::string(int)>& play) {
    for (int32_t job = 0; readAll(jobs, &job, sizeof job) && job != kNoMoreJobs;) {
        const std::string result = play(job);
        const uint32_t size = static_cast<uint32_t>(result.size());
        if (!writeAll(results, &size, sizeof size) || !writeAll(results, result.data(), result.size())) _exit(1);
    }
    // Static destructors belong to the parent's process image; the worker leaves without them.
    _exit(0);
}

std::string exitStatusText(int status) {
    if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

class Pool {
public:
    Pool(int count, const std::function<void(int, const std::string&)>& done) : count_(count), done_(done) {}
    ~Pool() { stopAll(); }

    std::string start(int workers, const std::function<std::string(int)>& play) {
        std::fflush(nullptr);  // nothing buffered may be written twice, by the parent and a worker
        for (int w = 0; w < workers; ++w) {
            int jobs[2], results[2];
            if (pipe(jobs) != 0) return std::string("cannot start a worker: ") + std::strerror(errno);
            if (pipe(results) != 0) {
                close(jobs[0]);
                close(jobs[1]);
                return std::string("cannot start a worker: ") + std::strerror(errno);
            }
            const pid_t pid = fork();
            if (pid < 0) {
                for (int fd : {jobs[0], jobs[1], results[0], results[1]}) close(fd);
                return std::string("cannot start a worker: ") + std::strerror(errno);
            }
            if (pid == 0) {
                // The other workers' pipes stay with the parent, so each worker sees the end of
                // its own when the parent closes it.
                for (const Worker& other : workers_) {
                    close(other.jobs);
                    close(other.results);
                }
                close(jobs[1]);
                close(results[0]);
                serve(jobs[0], results[1], play);
            }
            close(jobs[0]);
            close(results[1]);
            workers_.push_back({pid, jobs[1], results[0], -1, {}});
        }
        for (Worker& w : workers_) giveNext(w);
        return "";
    }

    std::string collect() {
        while (emitted_ < count_) {
            std::vector<pollfd> fds;
            std::vector<Worker*> owners;
            for (Worker& w : workers_)
                if (w.results >= 0) {
                    fds.push_back({w.results, POLLIN, 0});
                    owners.push_back(&w);
                }
            if (fds.empty()) return "the workers stopped before the batch was over";
            if (poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                return std::string("waiting for the workers failed: ") + std::strerror(errno);
            }
            for (size_t i = 0; i < fds.size(); ++i) {
                if (fds[i].revents == 0) continue;
                if (std::string problem = receive(*owners[i]); !problem.empty()) return problem;
            }
            emitReady();
        }
        return "";
    }

    // Ends the workers: each reads the end of its job pipe and leaves; one that is stuck in a
    // job is stopped.
    void stopAll() {
        for (Worker& w : workers_) {
            if (w.jobs >= 0) close(w.jobs);
            if (w.results >= 0) close(w.results);
            w.jobs = w.results = -1;
            if (w.pid > 0 && w.current >= 0) kill(w.pid, SIGTERM);
        }
        for (Worker& w : workers_)
            if (w.pid > 0) {
                int status = 0;
                while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
                }
                w.pid = -1;
            }
    }

private:
    void giveNext(Worker& w) {
        int32_t job = kNoMoreJobs;
        if (next_ < count_) job = next_++;
        // A worker that cannot take its job has died; reading its pipe then says why.
        if (!writeAll(w.jobs, &job, sizeof job) || job == kNoMoreJobs) {
            close(w.jobs);
            w.jobs = -1;
            if (job != kNoMoreJobs) w.current = job;
            return;
        }
        w.current = job;
    }

    std::string receive(Worker& w) {
        char buffer[1 << 16];
        const ssize_t n = ::read(w.results, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) return "";
        if (n <= 0) return workerEnded(w);
        w.inbox.append(buffer, static_cast<size_t>(n));
        for (;;) {
            uint32_t size = 0;
            if (w.inbox.size() < sizeof size) return "";
            std::memcpy(&size, w.inbox.data(), sizeof size);
            if (w.inbox.size() < sizeof size + size) return "";
            finished_.emplace(w.current, w.inbox.substr(sizeof size, size));
            w.inbox.erase(0, sizeof size + size);
            w.current = -1;
            giveNext(w);
        }
    }

    std::string workerEnded(Worker& w) {
        close(w.results);
        w.results = -1;
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        w.pid = -1;
        if (w.current < 0) return "";
        return "the worker playing match " + std::to_string(w.current + 1) + " stopped (" + exitStatusText(status) + ")";
    }

    void emitReady() {
        for (auto it = finished_.find(emitted_); it != finished_.end(); it = finished_.find(emitted_)) {
            done_(emitted_, it->second);
            finished_.erase(it);
            ++emitted_;
        }
    }

    const int count_;
    const std::function<void(int, const std::string&)>& done_;
    std::vector<Worker> workers_;
    std::map<int, std::string> finished_;  // results waiting for the ones before them
    int next_ = 0;
    int emitted_ = 0;
};

}  // namespace

int availableCores() {
#ifdef __EMSCRIPTEN__
    return 1;  // the browser build has no processes to fork: its batches play in one
#else
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
#endif
}

std::string runOnWorkers(int count, int workers, const std::function<std::string(int)>& play,
                         const std::function<void(int, const std::string&)>& done) {
    workers = std::min(workers, count);
    if (workers <= 1) {
        for (int job = 0; job < count; ++job) done(job, play(job));
        return "";
    }
    // A worker that died must show as an error when its pipe is written, not end this process.
    struct sigaction ignore{}, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    std::string problem;
    {
        Pool pool(count, done);
        problem = pool.start(workers, play);
        if (problem.empty()) problem = pool.collect();
    }
    sigaction(SIGPIPE, &before, nullptr);
    return problem;
}
