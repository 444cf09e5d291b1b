// A writer on a thread of its own: the rows go to the format's writer in
// batches through a short queue, so that reading and decoding the races
// and writing the file run side by side. The rows keep their order; the
// first failure of the writer stops the export at its next row.
#include "qvexport/sink.h"

#include <deque>

#include <pthread.h>

namespace qv::exporter {

namespace {

// The caller's thread collects rows in filling_ and hands them over by the batch; the writer
// thread takes them from queue_ and passes them to inner_. The caller uses inner_ for begin and
// finish only while the writer thread is not running. Emptied batches go back through spare_, so
// that their row storage is used again.
class PipedSink : public TableSink {
public:
    explicit PipedSink(std::unique_ptr<TableSink> inner) : inner_(std::move(inner))
    {
        pthread_mutex_init(&mutex_, nullptr);
        pthread_cond_init(&changed_, nullptr);
    }
    ~PipedSink() override
    {
        // The thread uses the mutex, the condition and inner_, so it must be joined before they
        // go. Without finish, queued batches are still written, but rows left in filling_ are
        // dropped.
        stop();
        pthread_cond_destroy(&changed_);
        pthread_mutex_destroy(&mutex_);
    }

    bool begin(const std::vector<TableSpec> &tables) override
    {
        // Done before the thread starts, so inner_ has its tables before the first row and needs
        // no lock here.
        if (!inner_->begin(tables)) {
            error_ = inner_->error();
            return false;
        }
        running_ = pthread_create(&thread_, nullptr, &PipedSink::run, this) == 0;
        if (!running_)
            error_ = "cannot start the writer";
        return running_;
    }

    bool add_row(std::size_t table, const ZTidyRow &row) override
    {
        // A vector taken from spare_ still holds old rows. These are overwritten in place, and it
        // grows only when used_ passes its size.
        if (filling_.size() <= used_)
            filling_.emplace_back();
        filling_[used_].first = table;
        filling_[used_].second = row;
        // A failure of the writer shows only at a hand-over, so up to 2047 calls in between may
        // still return true.
        if (++used_ == kBatch)
            return hand_over();
        return true;
    }

    bool finish() override
    {
        // Sends the last, partly filled batch. With no rows left it queues nothing but still
        // reports a failure.
        bool ok = hand_over();
        stop();
        // Once stop has joined the thread, failed_ can be read without the mutex and inner_
        // belongs to the caller again.
        ok = ok && !failed_ && inner_->finish();
        // Covers a failure that came after the last hand-over, which had no chance to set error_.
        if (!ok && error_.empty())
            error_ = inner_->error();
        return ok;
    }

    std::int64_t undecodable() const override { return inner_->undecodable(); }

private:
    // At most 4 x 2048 = 8192 rows wait in the queue, besides one batch being filled and one being
    // written.
    static constexpr std::size_t kBatch = 2048, kQueued = 4;
    struct Batch {
        std::vector<std::pair<std::size_t, ZTidyRow>> rows;
        std::size_t used = 0;
    };

    // Queues the rows collected; false once the writer has failed.
    bool hand_over()
    {
        pthread_mutex_lock(&mutex_);
        // The test of failed_ matters: a writer that has failed takes no more batches, and the
        // wait would never end.
        while (queue_.size() >= kQueued && !failed_)
            pthread_cond_wait(&changed_, &mutex_);
        bool ok = !failed_;
        if (ok && used_ > 0) {
            Batch b;
            b.rows.swap(filling_);
            b.used = used_;
            queue_.push_back(std::move(b));
            if (!spare_.empty()) {
                filling_.swap(spare_.back().rows);
                spare_.pop_back();
            }
            pthread_cond_broadcast(&changed_);
        }
        used_ = 0;
        // The writer makes no call to inner_ after setting failed_, so its error can be read here.
        if (!ok)
            error_ = inner_->error();
        pthread_mutex_unlock(&mutex_);
        return ok;
    }

    void stop()
    {
        // Makes a second call harmless: finish and the destructor both come here, and a thread may
        // be joined only once.
        if (!running_)
            return;
        pthread_mutex_lock(&mutex_);
        done_ = true;
        pthread_cond_broadcast(&changed_);
        pthread_mutex_unlock(&mutex_);
        pthread_join(thread_, nullptr);
        running_ = false;
    }

    static void *run(void *self)
    {
        static_cast<PipedSink *>(self)->write_rows();
        return nullptr;
    }

    void write_rows()
    {
        pthread_mutex_lock(&mutex_);
        for (;;) {
            while (queue_.empty() && !done_)
                pthread_cond_wait(&changed_, &mutex_);
            // Reached with an empty queue only once done_ is set, so batches queued before stop
            // are still written.
            if (queue_.empty())
                break;
            Batch b = std::move(queue_.front());
            queue_.pop_front();
            pthread_cond_broadcast(&changed_);
            // The rows are written with the mutex free, so that the caller can queue more
            // meanwhile.
            pthread_mutex_unlock(&mutex_);
            bool ok = true;
            // Only the first used rows count; those behind them are left from an earlier batch.
            for (std::size_t i = 0; i < b.used && ok; ++i)
                ok = inner_->add_row(b.rows[i].first, b.rows[i].second);
            pthread_mutex_lock(&mutex_);
            if (!ok) {
                failed_ = true;
                queue_.clear();
                // Wakes a caller waiting for room in the queue, which then sees failed_ and gives
                // up.
                pthread_cond_broadcast(&changed_);
                break;
            }
            if (spare_.size() < kQueued)
                spare_.push_back(std::move(b));
        }
        pthread_mutex_unlock(&mutex_);
    }

    std::unique_ptr<TableSink> inner_;
    pthread_t thread_{};
    bool running_ = false;
    pthread_mutex_t mutex_;
    pthread_cond_t changed_;
    std::deque<Batch> queue_;
    std::vector<Batch> spare_;
    bool done_ = false, failed_ = false; // under mutex_
    // Like used_, touched by the caller's thread only, so add_row takes no lock.
    std::vector<std::pair<std::size_t, ZTidyRow>> filling_;
    std::size_t used_ = 0;
};

} // namespace

std::unique_ptr<TableSink> make_piped_sink(std::unique_ptr<TableSink> inner)
{
    return std::make_unique<PipedSink>(std::move(inner));
}

} // namespace qv::exporter
