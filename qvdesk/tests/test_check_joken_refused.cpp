// The watch-list sheet's stores refused: in a second instance, while a
// registration holds the data and when the data folder cannot be written,
// OK shows the message of each refused store, still tries the other one,
// and tells the caller what was stored; once the refusal ends the same
// pages are stored. ASCII only (Qt).
#include "qvdesk/check_joken.h"
#include "qvdesk/desk_message.h"
#include "qvdesk/tests/desk_fixture.h"
#include "qvbase/qvbase.h"
#include "qvbase/records.h"
#include "qvbase/userdata/instance.h"
#include "qvutil/qvutil.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace qv::desk;
using qv::test::DeskFixture;
namespace fs = std::filesystem;
namespace rec = qv::base::rec;

namespace {

template <class W> W *ctl(QWidget *w) { return dynamic_cast<W *>(w); }

// A registration run of another process: a child that holds the data
// folder's registration lock until released.
class OtherRegistration {
public:
    ~OtherRegistration() { release(); }
    // Waits for the child's answer, so true means the lock is already held. The ready pipe brings
    // back one byte, '1' for a lock taken and '0' for none. Nothing is written into the hold pipe:
    // the child sits in its read until the parent's end closes. hold_ and pid_ are overwritten
    // here, so release has to come before a second take.
    bool take(const std::string &lock_file)
    {
        int ready[2], hold[2];
        if (::pipe(ready) != 0)
            return false;
        if (::pipe(hold) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return false;
        }
        pid_ = ::fork();
        // The child drops its own copy of hold[1], or its read below would not see the end of the
        // pipe. It leaves by _exit, so the test program's exit handlers do not run a second time.
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT, 0644);
            char c = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
            if (::write(ready[1], &c, 1) == 1)
                (void)!::read(hold[0], &c, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        hold_ = hold[1];
        char c = '0';
        // The parent has closed its copy of ready[1], so a child that dies before answering gives
        // a read of 0 bytes and not a hang. After a failed fork pid_ is -1 and nothing is read.
        const bool got = pid_ > 0 && ::read(ready[0], &c, 1) == 1 && c == '1';
        ::close(ready[0]);
        return got;
    }
    // Closing hold_ ends the child's read, the child exits and its lock goes with it; waitpid
    // makes sure of that before the caller goes on. Both fields return to -1, so a second call
    // does nothing, which lift and the destructor rely on.
    void release()
    {
        if (hold_ >= 0)
            ::close(hold_);
        hold_ = -1;
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int hold_ = -1;
};

// A folder of the data folder that no store can write: read-only, or for
// root (whom permissions do not stop) a file standing in its place.
void unwritable(const fs::path &folder)
{
    std::error_code ec;
    // A plain file makes opening anything below that path fail, for root too. remove_all has to
    // clear the place first, so what was stored there is lost.
    if (::geteuid() == 0) {
        fs::remove_all(folder, ec);
        std::ofstream(folder) << "not a folder";
    } else {
        fs::create_directories(folder, ec);
        ::chmod(folder.c_str(), 0555);
    }
}

// Undoes either form of unwritable. A file is removed without putting the folder back, and a
// missing folder only makes the chmod fail, so lift can call this for both folders after any case.
void writable(const fs::path &folder)
{
    std::error_code ec;
    if (fs::is_regular_file(folder, ec))
        fs::remove(folder, ec);
    else
        ::chmod(folder.c_str(), 0755);
}

class CheckJokenRefused : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk.start());
        qv::Block horses(get_sirecode_uma_all());
        qv::Records<const rec::qvbumarec> h(horses);
        ASSERT_FALSE(h.empty());
        horse = h[0].text(rec::qvbumarec::UMACD);
        ASSERT_EQ(set_checkhj(horse.c_str(), 1), 0);
        qv::Block e(get_checkhj2code(horse.c_str(), 1));
        ASSERT_TRUE(e && e.count() == 1);
        entry.assign(e.record(0), 25);
        data = get_data_path();
        // Collects the texts and answers true at once, so the click on OK does not wait for a
        // user. The function holds this, so TearDown takes it away before the fixture goes.
        set_desk_message_box([this](QWidget *, const std::string &text, const std::string &, bool) {
            messages.push_back(text);
            return true;
        });
    }
    void TearDown() override
    {
        set_desk_message_box(nullptr);
        lift();
    }
    // Every refusal ended.
    void lift()
    {
        // Does not ask which refusal was made, so it can follow any case and run again in TearDown
        // after a test that stopped early.
        set_locked(0);
        registration.release();
        qvb_test_set_writer(1);
        writable(data / "check");
        writable(data / "memo2");
    }

    std::string stored_record() const
    {
        qv::Block found(get_checkjk2code(entry.substr(3, 20).c_str(), '1'));
        return found && found.count() == 1 ? std::string(found.record(0), 534) : std::string();
    }
    std::string stored_memo() const
    {
        qv::Block memo(get_memo2code(horse.c_str(), '0'));
        return memo && memo.count() == 1 ? std::string(memo.record(0), CheckSheet::kMemoSize) : std::string();
    }

    // The sheet filled (recommended, a memo) and confirmed with OK.
    void confirm(CCheckJoken &sheet, const char *memo)
    {
        sheet.m_pEntry = entry.c_str();
        sheet.m_strName = "NAME";
        ASSERT_TRUE(sheet.OnInitDialog());
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, 5000));
        ctl<QComboBox>(sheet.control(1045))->setCurrentIndex(1);
        ctl<QPlainTextEdit>(sheet.control(1062))->setPlainText(memo);
        QTest::mouseClick(sheet.control(1), Qt::LeftButton);
        DeskFixture::settle();
    }

    // Declared first and so destroyed last: the registration's child has ended before the desk
    // goes.
    DeskFixture desk;
    std::string horse;
    std::string entry;
    fs::path data;
    std::vector<std::string> messages;
    OtherRegistration registration;
};

} // namespace

TEST_F(CheckJokenRefused, EachRefusalShowsItsStoresMessagesAndTheOtherStoreIsTried)
{
    const std::string conditions = CheckSheet::conditions_failed();
    const std::string memo = CheckSheet::memo_failed();
    // The messages in shown are compared as a whole vector, so an extra, missing or swapped one
    // fails.
    struct Case {
        const char *name;
        std::function<void()> refuse;
        std::vector<std::string> shown;
    } cases[] = {
        {"a second instance", [] { qvb_test_set_writer(0); }, {conditions, memo}},
        {"a registration holding the data",
         [&] { ASSERT_TRUE(registration.take((data / "qvreg.lck").string())); },
         {conditions, memo}},
        {"a data folder that cannot be written",
         [&] {
             unwritable(data / "check");
             unwritable(data / "memo2");
         },
         {conditions, memo}},
        {"only the conditions' folder", [&] { unwritable(data / "check"); }, {conditions}},
        {"only the memos' folder", [&] { unwritable(data / "memo2"); }, {memo}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended with both pages stored. They are deleted while stores still work,
        // or the emptiness checks below would see old data.
        del_checkjk2code(entry.substr(3, 20).c_str(), '1');
        _tagMEMOREC none{};
        std::memset(none.bytes, 0, sizeof none.bytes);
        if (const std::string m = stored_memo(); !m.empty()) {
            std::memcpy(none.bytes, m.data(), sizeof none.bytes);
            none.bytes[rec::memorec::TEXT.off] = '\0'; // an empty text deletes it
            ASSERT_EQ(set_memo(&none), 0);
        }
        messages.clear();
        c.refuse();
        // An ASSERT inside refuse leaves only the lambda, so a failure has to be looked for here.
        if (::testing::Test::HasFatalFailure())
            return;
        {
            CCheckJoken sheet(&desk.main());
            if (::testing::Test::HasFatalFailure())
                return;
            confirm(sheet, "kept when refused");
            // With only the conditions' folder refused, shown is {conditions}: m_bJoken must be
            // false, m_bMemo true, the record empty and the memo stored.
            const bool conditions_refused = std::find(c.shown.begin(), c.shown.end(), conditions) != c.shown.end();
            const bool memo_refused = std::find(c.shown.begin(), c.shown.end(), memo) != c.shown.end();
            EXPECT_EQ(messages, c.shown);
            EXPECT_EQ(sheet.m_bJoken, !conditions_refused) << "the caller is told what was stored";
            EXPECT_EQ(sheet.m_bMemo, !memo_refused);
            // Lifted before reading back, so the checks see what was written and not the refusal
            // itself.
            lift();
            // Nothing half-written, and the store that was not refused took
            // the pages.
            EXPECT_EQ(stored_record().empty(), conditions_refused);
            EXPECT_EQ(stored_memo().empty(), memo_refused);
        }
        // The refusal over, the same pages are stored.
        messages.clear();
        CCheckJoken again(&desk.main());
        confirm(again, "stored now");
        EXPECT_TRUE(messages.empty()) << messages.size();
        EXPECT_TRUE(again.m_bJoken);
        EXPECT_TRUE(again.m_bMemo);
        const std::string r = stored_record();
        ASSERT_EQ(r.size(), 534u);
        // Kind '1' for the horse, then classification 1 from the combo box's index.
        EXPECT_EQ(r.substr(0, 2), "11");
        const std::string m = stored_memo();
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m.substr(rec::memorec::TEXT.off, 10), "stored now");
    }
}
