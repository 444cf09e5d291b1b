// The download client's test fixture: a scratch folder of its own, the
// loopback server with its test CA, the library pointed at both (settings
// URL, CA bundle, log file), a settings text naming the server's sites, and
// a recording progress callback.
#ifndef QVFETCH_TESTS_FETCH_FIXTURE_H
#define QVFETCH_TESTS_FETCH_FIXTURE_H

#include "qvfetch/tests/loopback_server.h"

#include "platform/sim/scripted_dialup.h"
#include "platform/tests/scratch_dir.h"
#include "qvfetch/qvfetch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qv::test {

// Every call of the progress callback; `stop_at` (1-based, 0 never) makes
// that call answer non-zero.
struct Progress {
    struct Call {
        int code, done, total;
        std::string text;
    };
    std::vector<Call> calls;
    std::size_t stop_at = 0;

    static Progress &current()
    {
        static Progress p;
        return p;
    }
    static int32_t callback(int32_t code, int32_t done, int32_t total, const char *text)
    {
        Progress &p = current();
        p.calls.push_back({code, done, total, text ? text : ""});
        return p.stop_at != 0 && p.calls.size() == p.stop_at ? 1 : 0;
    }
    std::vector<std::string> texts(int code) const
    {
        std::vector<std::string> out;
        for (const Call &c : calls)
            if (c.code == code)
                out.push_back(c.text);
        return out;
    }
};

inline bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

inline std::string read_file(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Ten archives of kind 3 over three venues, two days, a guest price of 100
// and a member price of 200.
inline std::string ozz_section()
{
    std::string s = "[OZZ]\r\nDAYS=2\r\nPRICE=100, 200\r\nPLACE=東京,中山,京都\r\n"
                    "PATHB=ozz/, mozz/\r\nPATHN=nozz/, nmozz/\r\n";
    for (int i = 0; i < 10; ++i)
        s += "FILE=2024010" + std::to_string(i) + ",lzh/OZ24010" + std::to_string(i) + ".lzh\r\n";
    return s;
}

// A settings text whose sites are on `host`.
inline std::string settei_text(const std::string &host, const std::string &kinds = ozz_section())
{
    return "[SITE_AUTH]\r\nURLB=" + host + "/auth/biglobe\r\nURLN=" + host +
           "/auth/nifty\r\n"
           "[SITE_DATA_MEMBER]\r\nURLB=" +
           host + "/bm/\r\nURLN=" + host +
           "/nm/\r\n"
           "[SITE_DATA_GUEST]\r\nURLB=" +
           host + "/bg/\r\nURLN=" + host +
           "/ng/\r\n"
           "[INFO]\r\n本日のお知らせ\r\nsecond line\r\n" +
           kinds + "[END]\r\n";
}

class FetchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ca_ = new TestCa();
        server_ = new LoopbackServer(*ca_);
    }
    static void TearDownTestSuite()
    {
        delete server_;
        delete ca_;
        server_ = nullptr;
        ca_ = nullptr;
    }

    void SetUp() override
    {
        dir_ = qv::test::scratch_dir("qvfetch_");
        ASSERT_FALSE(dir_.empty());
        ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        ::setenv("no_proxy", "127.0.0.1,127.0.0.2,localhost", 1);
        ::setenv("NO_PROXY", "127.0.0.1,127.0.0.2,localhost", 1);
        ca_->write_ca((dir_ / "ca.pem").string());

        server_->reset();
        qv::fetch::reset_state();
        qv::fetch::Settings s = qv::fetch::default_settings();
        s.ca_bundle = (dir_ / "ca.pem").string();
        s.log_file = (dir_ / "zad_dld.log").string();
        s.connect_timeout_s = 5;
        s.low_speed_time_s = 5;
        qv::fetch::set_settings(s);
        ZAD_SetSetteiText(settings_url().c_str());
        serve_settei(settei_text(host()));
        Progress::current() = Progress{};
    }

    void TearDown() override
    {
        ZAD_DisconnectNetwork(0);
        qv::fetch::reset_state();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A fresh start within one test (for tables of whole connects).
    void restart()
    {
        TearDown();
        SetUp();
    }

    static const std::string &host() { return server_->host(); }
    static std::string settings_url() { return "https://" + host() + "/settei/settei.txt"; }

    void serve_settei(const std::string &text)
    {
        HttpResponse r;
        r.body = text;
        server_->set("/settei/settei.txt", r);
    }
    static void serve(const std::string &path, int status, const std::string &body = {})
    {
        HttpResponse r;
        r.status = status;
        r.body = body;
        server_->set(path, r);
    }

    // Changes one setting for the rest of the test.
    template <class F> void with_settings(F change)
    {
        qv::fetch::Settings s = qv::fetch::current_settings();
        change(s);
        qv::fetch::set_settings(s);
    }

    // Connects over the local network; the member check answers `status`.
    int connect(int provider = ZAD_ISP_BIGLOBE, int status = 200, const char *password = "pass")
    {
        if (provider == ZAD_ISP_BIGLOBE)
            serve("/auth/biglobe", status);
        else
            serve("/auth/nifty", status, "<html><head><title>Welcome</title></head></html>");
        return ZAD_ConnectNetwork(ZAD_MODE_LAN, provider, nullptr, "user01", password, Progress::callback);
    }

    std::string log_text() const { return read_file(dir_ / "zad_dld.log"); }

    std::filesystem::path dir_;
    static inline TestCa *ca_ = nullptr;
    static inline LoopbackServer *server_ = nullptr;
};

} // namespace qv::test

#endif
