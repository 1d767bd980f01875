#include "engine/platform/ThreadedSvgRasterizer.h"

#include "engine/render/Bitmap.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// A picture that cannot be drawn is transparent, whatever was drawn of it.
void clear(const PixelRows& pixels) {
    for (int y = 0; y < pixels.height; ++y) {
        std::memset(pixels.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.pitch), 0,
                    static_cast<std::size_t>(std::max(0, pixels.width)) * 4);
    }
}

class ThreadedBatch : public AsyncSvgRasterizer::Batch {
public:
    ThreadedBatch(std::shared_ptr<const SvgRasterizer> rasterizer, int threads)
        : rasterizer_(std::move(rasterizer)) {
        for (int i = 0; i < threads; ++i) {
            workers_.emplace_back([this] { work(); });
        }
    }
    ~ThreadedBatch() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        mayStart_.notify_all();
        for (auto& w : workers_) {
            w.join();
        }
    }
    ThreadedBatch(const ThreadedBatch&) = delete;
    ThreadedBatch& operator=(const ThreadedBatch&) = delete;

    void draw(std::size_t number, const AsyncSvgRasterizer::Picture& picture) override {
        {
            std::lock_guard lock(mutex_);
            waiting_.push_back({number, picture});
        }
        mayStart_.notify_one();
    }
    void noMore() override {
        {
            std::lock_guard lock(mutex_);
            noMore_ = true;
        }
        mayStart_.notify_all();
    }
    std::size_t drawers() const override { return workers_.size(); }
    std::size_t waiting() const override {
        std::lock_guard lock(mutex_);
        return waiting_.size();
    }
    void takeFinished(std::vector<AsyncSvgRasterizer::Finished>& finished) override {
        std::lock_guard lock(mutex_);
        for (AsyncSvgRasterizer::Finished& f : done_) {
            finished.push_back(std::move(f));
        }
        done_.clear();
    }
    bool canWait() const override { return true; }
    void waitForFinished(std::chrono::milliseconds longest) override {
        std::unique_lock lock(mutex_);
        finished_.wait_for(lock, longest, [&] { return !done_.empty(); });
    }

private:
    struct Job {
        std::size_t number = 0;
        AsyncSvgRasterizer::Picture picture;
    };

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                mayStart_.wait(lock, [&] { return stopping_ || noMore_ || !waiting_.empty(); });
                if (stopping_ || waiting_.empty()) {
                    return;
                }
                job = std::move(waiting_.front());
                waiting_.pop_front();
            }
            const AsyncSvgRasterizer::Picture& p = job.picture;
            AsyncSvgRasterizer::Finished result{job.number, {}};
            try {
                rasterizer_->drawInto(p.svg, p.docWidth, p.docHeight, p.scale, p.offsetX, p.offsetY, p.into);
                straightenAndBleed(p.into);
            } catch (const std::exception& e) {
                clear(p.into);
                result.error = e.what();
            }
            {
                std::lock_guard lock(mutex_);
                done_.push_back(std::move(result));
            }
            finished_.notify_one();
        }
    }

    const std::shared_ptr<const SvgRasterizer> rasterizer_;
    mutable std::mutex mutex_;
    std::condition_variable mayStart_;
    std::condition_variable finished_;
    std::deque<Job> waiting_;                        // guarded by mutex_, in the order handed over
    std::vector<AsyncSvgRasterizer::Finished> done_; // guarded by mutex_, in the order finished
    bool stopping_ = false;                          // guarded by mutex_
    bool noMore_ = false;                            // guarded by mutex_
    std::vector<std::thread> workers_;
};

} // namespace

ThreadedSvgRasterizer::ThreadedSvgRasterizer(int threads, std::shared_ptr<const SvgRasterizer> rasterizer)
    : threads_(threads), rasterizer_(std::move(rasterizer)) {}

std::unique_ptr<AsyncSvgRasterizer::Batch> ThreadedSvgRasterizer::startBatch(std::size_t pictures) {
    return std::make_unique<ThreadedBatch>(rasterizer_, threadsFor(threads_, pictures));
}

int ThreadedSvgRasterizer::threadsFor(int threads, std::size_t pictures) {
    if (threads <= 0) {
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    return std::clamp(threads, 1, std::max(1, static_cast<int>(std::min<std::size_t>(pictures, 1024))));
}

} // namespace engine
